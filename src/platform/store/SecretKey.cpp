/*
 * Holds the key bytes inline and zeroes them through wipe, which the destructor and both moves
 * share.
 */
#include "platform/store/SecretKey.h"

#include <sodium.h>

namespace kwibo::platform {

static_assert(SecretKey::kSize == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

SecretKey::SecretKey() : bytes_{} {}

SecretKey::~SecretKey()
{
    wipe();
}

SecretKey::SecretKey(SecretKey&& other) noexcept : bytes_(other.bytes_)
{
    // Moving a std::array copies its bytes, so the source must be wiped explicitly.
    other.wipe();
}

SecretKey& SecretKey::operator=(SecretKey&& other) noexcept
{
    // Without this check, a self-move would erase the key.
    if (this != &other) {
        bytes_ = other.bytes_;
        other.wipe();
    }
    return *this;
}

SecretKey SecretKey::random()
{
    SecretKey key;
    ::randombytes_buf(key.bytes_.data(), key.bytes_.size());
    return key;
}

void SecretKey::wipe()
{
    ::sodium_memzero(bytes_.data(), bytes_.size());
}

} // namespace kwibo::platform
