#pragma once

#include "platform/store/KeyProvider.h"

#include <filesystem>

namespace kwibo::platform {

// The desktop stand-in for a platform keystore: a random 32-byte key in an
// owner-only (0600) file beside the store, made on first use.
//
// An existing key file is only ever read, never replaced: replacing it would
// make the stored settings unreadable. A key file that is not a regular file
// of exactly 32 bytes, or cannot be read, gives no key (and a debug line).
// Wider permissions are narrowed to 0600.
class FileKeyProvider : public KeyProvider {
public:
    explicit FileKeyProvider(std::filesystem::path keyFile);

    std::optional<SecretKey> provideKey() override;

    const std::filesystem::path& keyFile() const { return keyFile_; }

private:
    std::optional<SecretKey> readExisting(int fd);

    std::filesystem::path keyFile_;
};

} // namespace kwibo::platform
