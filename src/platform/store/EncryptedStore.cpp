/*
 * Keeps a map of settings in memory and mirrors it to one encrypted file. The constructor gets the
 * crypto library and a key ready, then load() reads, decrypts and parses the file into items_.
 * setItem() changes the map first and then has save() serialize, encrypt and replace the whole
 * file. Two flags steer this: persistent_ says whether the disk may be used at all, and onDisk_
 * whether the file matches the map. Trouble while loading ends either in an empty store with the
 * old file moved aside or in memory-only mode.
 */
#include "platform/store/EncryptedStore.h"

#include "platform/debug/DebugConsole.h"
#include "platform/files/Directories.h"
#include "platform/files/FileSystem.h"
#include "platform/store/DurableFile.h"
#include "platform/store/FileKeyProvider.h"
#include "platform/store/Sodium.h"

#include <algorithm>
#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kwibo::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::uint8_t, 5> kHeader = {'K', 'W', 'S', 'T', 1};
constexpr std::size_t kMagicSize = 4;
constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// The size of a file with an empty plaintext: 5 + 24 + 16 = 45 bytes. decodeFile() relies on this
// minimum to keep its size subtractions from wrapping around.
constexpr std::size_t kMinFileSize = kHeader.size() + kNonceSize + kTagSize;
// Settings are a dozen short entries; anything this big is not ours.
constexpr off_t kMaxFileSize = off_t{16} * 1024 * 1024;

// sodium_memzero is used because a plain memset just before the memory is freed may be optimized
// away.
void wipe(std::vector<std::uint8_t>& bytes)
{
    if (!bytes.empty()) {
        ::sodium_memzero(bytes.data(), bytes.size());
    }
}

// Values are zeroed before clear() frees them, since freeing alone leaves their bytes in memory.
void wipe(StoreSerializer::Map& map)
{
    for (auto& [key, value] : map) {
        wipe(value);
    }
    map.clear();
}

// Reads the whole store file. ENOENT is reported through `absent`.
std::optional<std::vector<std::uint8_t>> readStoreFile(const fs::path& file, bool& absent, std::string& why)
{
    absent = false;
    // O_NOFOLLOW makes the open fail when the file itself is a symbolic link. That is not ENOENT,
    // so load() treats it as a damaged store, not as a first start.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        absent = errno == ENOENT;
        why = "cannot open: " + std::generic_category().message(errno);
        return std::nullopt;
    }
    struct stat st {};
    std::vector<std::uint8_t> data;
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        why = "cannot read: " + std::generic_category().message(errno);
    } else if (!S_ISREG(st.st_mode)) {
        ok = false;
        why = "not a regular file";
    } else if (st.st_size > kMaxFileSize) {
        // The size is checked before the buffer is allocated, so a huge file cannot claim memory.
        ok = false;
        why = "too large";
    } else {
        data.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (ok && done < data.size()) {
            const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // Zero here means the file ended before the size fstat gave, so it shrank meanwhile; a
            // partial read is reported as a failure.
            if (n <= 0) {
                ok = false;
                why = "cannot read all of it";
                break;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    if (!ok) {
        return std::nullopt;
    }
    return data;
}

} // namespace

EncryptedStore::EncryptedStore() = default;

EncryptedStore::EncryptedStore(fs::path file, std::unique_ptr<KeyProvider> keys) : file_(std::move(file))
{
    if (!Sodium::ready()) {
        goMemoryOnly("the crypto library cannot start");
        return;
    }
    // A null provider ends up the same way as one that gives no key.
    if (keys) {
        key_ = keys->provideKey();
    }
    if (!key_) {
        goMemoryOnly("no key");
        return;
    }
    // Must be set before load(), which may clear it again through handleDamaged(). From here on
    // persistent_ implies that key_ holds a key, which load() and save() dereference unchecked.
    persistent_ = true;
    load();
}

EncryptedStore::~EncryptedStore()
{
    wipe(items_);
}

std::unique_ptr<EncryptedStore> EncryptedStore::openDefault()
{
    const auto dir = Directories::storageDirectory();
    if (!dir) {
        DebugConsole::line("settings store: " + dir.error() + "; settings are kept in memory only for this session");
        return inMemory();
    }
    return std::make_unique<EncryptedStore>(dir.value() / kFileName,
                                            std::make_unique<FileKeyProvider>(dir.value() / kKeyFileName));
}

std::unique_ptr<EncryptedStore> EncryptedStore::inMemory()
{
    // The default constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<EncryptedStore>(new EncryptedStore());
}

void EncryptedStore::goMemoryOnly(const std::string& why)
{
    // With this false, setItem() stops short of save(), which would need the key dropped here. The
    // items stay usable.
    persistent_ = false;
    key_.reset();
    if (!file_.empty()) {
        DebugConsole::line("settings store " + file_.string() + ": " + why +
                           "; settings are kept in memory only for this session");
    }
}

void EncryptedStore::handleDamaged(const std::string& why)
{
    fs::path aside;
    const auto moved = DurableFile::moveAside(file_, ".damaged", &aside);
    // If the file cannot be moved, the store must stop writing, or the next save() would replace
    // the contents that were to be kept. After a successful move persistent_ stays true and the
    // next setItem() creates a new file.
    if (!moved) {
        goMemoryOnly("unreadable (" + why + ") and cannot be moved aside: " + moved.error());
        return;
    }
    DebugConsole::line("settings store " + file_.string() + " is damaged (" + why + "); moved aside to " +
                       aside.filename().string() + " and starting empty");
}

void EncryptedStore::load()
{
    // A temporary file means a write was cut short: the store file itself
    // still holds the last complete state.
    const fs::path temp = DurableFile::tempPathFor(file_);
    struct stat st {};
    // lstat looks at the name itself, so a dangling link left there is found too, and unlink
    // removes the link and not its target.
    if (::lstat(temp.c_str(), &st) == 0) {
        DebugConsole::line("settings store: discarding an unfinished write " + temp.filename().string());
        ::unlink(temp.c_str());
    }

    bool absent = false;
    std::string why;
    auto data = readStoreFile(file_, absent, why);
    if (!data) {
        // A missing file is a normal first start: the map is empty, onDisk_ stays false and the
        // first setItem() creates the file.
        if (!absent) {
            handleDamaged(why);
        }
        return;
    }
    auto map = decodeFile(*data, *key_, why);
    if (!map) {
        handleDamaged(why);
        return;
    }
    items_ = std::move(*map);
    onDisk_ = true;
}

bool EncryptedStore::save()
{
    std::vector<std::uint8_t> plain = StoreSerializer::serialize(items_);
    const std::vector<std::uint8_t> out = encodeFile(plain, *key_);
    // The plaintext is wiped before the write, so it is gone whether or not the write works.
    wipe(plain);
    const auto written = DurableFile::replace(file_, out, hook_);
    // After a failure this is false, so setting the same value again retries the write instead of
    // being skipped.
    onDisk_ = static_cast<bool>(written);
    if (!written) {
        DebugConsole::line("settings store: the change is kept for this session only: " + written.error());
        return false;
    }
    return true;
}

std::vector<std::uint8_t> EncryptedStore::encodeFile(std::span<const std::uint8_t> plain, const SecretKey& key)
{
    // Header, nonce, ciphertext and tag lie end to end in one buffer: 100 bytes of plaintext make
    // 5 + 24 + 100 + 16 = 145. The encrypt call appends the tag itself.
    std::vector<std::uint8_t> out(kHeader.size() + kNonceSize + plain.size() + kTagSize);
    std::memcpy(out.data(), kHeader.data(), kHeader.size());
    std::uint8_t* nonce = out.data() + kHeader.size();
    ::randombytes_buf(nonce, kNonceSize);
    unsigned long long cipherSize = 0;
    ::crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonceSize, &cipherSize, plain.data(), plain.size(),
                                                 kHeader.data(), kHeader.size(), nullptr, nonce, key.data());
    return out;
}

std::optional<StoreSerializer::Map> EncryptedStore::decodeFile(std::span<const std::uint8_t> file, const SecretKey& key,
                                                               std::string& why)
{
    if (file.size() < kMinFileSize) {
        why = "truncated";
        return std::nullopt;
    }
    if (std::memcmp(file.data(), kHeader.data(), kMagicSize) != 0) {
        why = "not a settings store";
        return std::nullopt;
    }
    // Compared apart from the magic so that a store in another format gets its own reason.
    if (file[kMagicSize] != kHeader[kMagicSize]) {
        why = "unknown format version " + std::to_string(file[kMagicSize]);
        return std::nullopt;
    }
    const std::uint8_t* nonce = file.data() + kHeader.size();
    const std::uint8_t* cipher = nonce + kNonceSize;
    const std::size_t cipherSize = file.size() - kHeader.size() - kNonceSize;
    std::vector<std::uint8_t> plain(cipherSize - kTagSize);
    unsigned long long plainSize = 0;
    // The constant header can stand in for the file's first 5 bytes because both checks above
    // found them equal. The tag covers header and ciphertext, so nothing is parsed unless the key
    // and all the bytes match.
    if (::crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &plainSize, nullptr, cipher, cipherSize,
                                                     kHeader.data(), kHeader.size(), nonce, key.data()) != 0) {
        why = "authentication failed: altered, or written with another key";
        return std::nullopt;
    }
    auto map = StoreSerializer::deserialize(std::span<const std::uint8_t>(plain.data(), plainSize));
    // Comes before the check of map, so malformed contents are wiped as well.
    wipe(plain);
    if (!map) {
        why = "malformed contents";
    }
    return map;
}

bool EncryptedStore::setItem(std::string_view key, std::span<const std::uint8_t> value)
{
    auto it = items_.find(key);
    // The same value again changes nothing on disk: no write (each costs
    // flushes), as long as the file holds what the store holds.
    const bool same =
        it != items_.end() && std::equal(it->second.begin(), it->second.end(), value.begin(), value.end());
    // In memory-only mode onDisk_ is never true, so this return is not taken there.
    if (same && onDisk_) {
        return persistent_;
    }
    if (!same) {
        if (it == items_.end()) {
            it = items_.emplace(std::string(key), std::vector<std::uint8_t>()).first;
        } else {
            // Zeroed first because assign() may move to a larger buffer and free the old one with
            // the old value in it.
            wipe(it->second);
        }
        it->second.assign(value.begin(), value.end());
    }
    // False does not mean the value was lost: getItem() already returns it, but it is not on disk.
    return persistent_ && save();
}

bool EncryptedStore::setItem(std::string_view key, std::string_view text)
{
    return setItem(key, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<std::uint8_t>> EncryptedStore::getItem(std::string_view key) const
{
    const auto it = items_.find(key);
    if (it == items_.end()) {
        return std::nullopt;
    }
    // The caller gets its own copy, which later setItem() calls do not change and the destructor's
    // wipe does not reach.
    return it->second;
}

} // namespace kwibo::platform
