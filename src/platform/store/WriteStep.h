#pragma once

#include <functional>

namespace kwibo::platform {

// The steps of a durable file write, in order. Tests hook in before a step
// to make it fail, as a crash or a full disk would.
enum class WriteStep {
    CreateTemp,
    WriteTemp,
    SyncTemp,
    Rename,
    SyncFolder,
};

// Called before each step; returning false makes that step fail.
using WriteHook = std::function<bool(WriteStep)>;

} // namespace kwibo::platform
