/*
 * Starts libsodium on the first call and keeps the result.
 */
#include "platform/store/Sodium.h"

#include <sodium.h>

namespace kwibo::platform {

bool Sodium::ready()
{
    // A return of 1 means already initialised, so it counts as success.
    static const bool ok = ::sodium_init() >= 0;
    return ok;
}

} // namespace kwibo::platform
