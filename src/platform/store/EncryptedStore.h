#pragma once

#include "platform/store/KeyProvider.h"
#include "platform/store/SecretKey.h"
#include "platform/store/StoreSerializer.h"
#include "platform/store/WriteStep.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kwibo::platform {

// The app's private, persistent key-value store: text keys, byte values.
//
// File format ("settings.store" in the storage directory):
//   bytes 0-3   magic "KWST"
//   byte  4     format version, 1
//   bytes 5-28  random nonce, new for every write
//   rest        XChaCha20-Poly1305 (IETF) ciphertext and 16-byte tag of the
//               StoreSerializer plaintext; bytes 0-4 are the associated data
// The whole map is re-written atomically and durably on every set.
//
// Failures never throw and never lose data on disk:
// - a file that cannot be read or authenticated (bad magic, version or tag,
//   truncated, wrong key) is renamed to "settings.store.damaged-<ms>", a debug
//   line says so, and the store starts empty;
// - without a key, or when a damaged file cannot be moved aside, the store
//   keeps values in memory for the session and touches no file.
// Debug lines name files and reasons, never keys' values.
class EncryptedStore {
public:
    static constexpr const char* kFileName = "settings.store";
    static constexpr const char* kKeyFileName = "settings.key";

    // Opens (or starts) the store file with the key the provider gives.
    EncryptedStore(std::filesystem::path file, std::unique_ptr<KeyProvider> keys);
    ~EncryptedStore();
    EncryptedStore(const EncryptedStore&) = delete;
    EncryptedStore& operator=(const EncryptedStore&) = delete;

    // The store in the storage directory, keyed by the key file beside it.
    static std::unique_ptr<EncryptedStore> openDefault();
    // A store that never touches the disk.
    static std::unique_ptr<EncryptedStore> inMemory();

    // Replaces the key's value. The session always sees the new value; true
    // when it is also safely on disk.
    [[nodiscard]] bool setItem(std::string_view key, std::span<const std::uint8_t> value);
    [[nodiscard]] bool setItem(std::string_view key, std::string_view text);

    // None when the key was never set; an empty value reads back present.
    std::optional<std::vector<std::uint8_t>> getItem(std::string_view key) const;

    // False when values live in memory only.
    bool isPersistent() const { return persistent_; }
    const std::filesystem::path& file() const { return file_; }

    // Test seam: runs before each step of every write.
    void setWriteHook(WriteHook hook) { hook_ = std::move(hook); }

    // The file form of a plaintext (a StoreSerializer map), with a new nonce.
    // Both need Sodium::ready().
    static std::vector<std::uint8_t> encodeFile(std::span<const std::uint8_t> plain, const SecretKey& key);
    // The map a file's bytes hold when they are a store written with this
    // key; none with `why` set otherwise. The plaintext is wiped after use.
    static std::optional<StoreSerializer::Map> decodeFile(std::span<const std::uint8_t> file, const SecretKey& key,
                                                          std::string& why);

private:
    EncryptedStore();
    void load();
    void goMemoryOnly(const std::string& why);
    void handleDamaged(const std::string& why);
    [[nodiscard]] bool save();

    std::filesystem::path file_;
    std::optional<SecretKey> key_;
    StoreSerializer::Map items_;
    bool persistent_ = false;
    // The file holds exactly the items (read whole, or the last save worked).
    bool onDisk_ = false;
    WriteHook hook_;
};

} // namespace kwibo::platform
