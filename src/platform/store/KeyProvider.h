#pragma once

#include "platform/store/SecretKey.h"

#include <optional>

namespace kwibo::platform {

// Where the settings store's key comes from. A provider that cannot give a
// key explains why in a debug line and returns none; the store then keeps
// its values in memory only, leaving every file as it is.
class KeyProvider {
public:
    virtual ~KeyProvider() = default;
    virtual std::optional<SecretKey> provideKey() = 0;
};

} // namespace kwibo::platform
