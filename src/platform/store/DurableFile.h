#pragma once

#include "platform/files/FileStatus.h"
#include "platform/store/WriteStep.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace kwibo::platform {

// Crash-safe whole-file writes: the data goes to "<name>.tmp" in the same
// folder (mode 0600), is flushed to disk, then renamed over the target and
// the folder flushed, so after a crash the target holds either the old or
// the new contents, never a mix. A leftover temporary file from an earlier
// crash is simply replaced.
class DurableFile {
public:
    static std::filesystem::path tempPathFor(const std::filesystem::path& target);

    // Replaces the target's contents (creating it when absent).
    static FileStatus replace(const std::filesystem::path& target, std::span<const std::uint8_t> data,
                              const WriteHook& hook = {});

    // Creates the target only when it does not exist yet; an existing file is
    // never touched (the status is then a failure with EEXIST's text).
    static FileStatus createNew(const std::filesystem::path& target, std::span<const std::uint8_t> data);

    // Renames the file to "<name><tag>-<ms>" (a counter added when taken),
    // never replacing another file; gives the new path through `movedTo`.
    static FileStatus moveAside(const std::filesystem::path& target, std::string_view tag,
                                std::filesystem::path* movedTo = nullptr);
};

} // namespace kwibo::platform
