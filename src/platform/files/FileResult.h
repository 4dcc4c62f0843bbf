#pragma once

#include "platform/result/Result.h"

namespace kwibo::platform {

// A value read from the file system, or the reason there is none.
template <typename T> using FileResult = Result<T>;

} // namespace kwibo::platform
