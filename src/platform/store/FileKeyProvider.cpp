/*
 * Gets the store's key from a file, making the file with a fresh random key when none exists.
 * provideKey alternates between opening and creating, while readExisting vets an opened descriptor
 * before taking bytes from it. Each path that ends without a key goes through report first, so the
 * debug console shows the reason.
 */
#include "platform/store/FileKeyProvider.h"

#include "platform/debug/DebugConsole.h"
#include "platform/store/DurableFile.h"
#include "platform/store/Sodium.h"

#include <cerrno>
#include <span>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kwibo::platform {
namespace {

void report(const std::filesystem::path& file, const std::string& problem)
{
    DebugConsole::line("settings key " + file.string() + ": " + problem +
                       "; settings are kept in memory only for this session");
}

} // namespace

FileKeyProvider::FileKeyProvider(std::filesystem::path keyFile) : keyFile_(std::move(keyFile)) {}

std::optional<SecretKey> FileKeyProvider::provideKey()
{
    if (!Sodium::ready()) {
        report(keyFile_, "the crypto library cannot start");
        return std::nullopt;
    }
    // Two tries: another process may create the file between our open and
    // our create.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_NOFOLLOW makes a symbolic link at the final path component fail to open, which ends in
        // the report below instead of reading the link's target.
        const int fd = ::open(keyFile_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            // readExisting leaves the descriptor open on every return, so closing it here covers
            // success and failure alike.
            auto key = readExisting(fd);
            ::close(fd);
            return key;
        }
        // Only a missing file may lead to creation; with any other error a key may already exist
        // there.
        if (errno != ENOENT) {
            report(keyFile_, "cannot open: " + std::generic_category().message(errno));
            return std::nullopt;
        }
        SecretKey key = SecretKey::random();
        const auto created =
            DurableFile::createNew(keyFile_, std::span<const std::uint8_t>(key.data(), SecretKey::kSize));
        if (created) {
            DebugConsole::line("settings key created at " + keyFile_.string());
            return key;
        }
        struct stat st {};
        // If nothing exists at the path now, creation itself failed and a retry is pointless. If
        // something does, the next round opens and reads it.
        if (::lstat(keyFile_.c_str(), &st) != 0) {
            report(keyFile_, created.error());
            return std::nullopt;
        }
    }
    report(keyFile_, "cannot be created or read");
    return std::nullopt;
}

std::optional<SecretKey> FileKeyProvider::readExisting(int fd)
{
    // Checking the descriptor rather than the path ties the results to the very file that is read
    // below.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        report(keyFile_, "cannot read: " + std::generic_category().message(errno));
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        report(keyFile_, "not a regular file");
        return std::nullopt;
    }
    if (st.st_uid != ::geteuid()) {
        report(keyFile_, "belongs to another user");
        return std::nullopt;
    }
    if (st.st_size != static_cast<off_t>(SecretKey::kSize)) {
        report(keyFile_, "holds " + std::to_string(st.st_size) + " bytes instead of " +
                             std::to_string(SecretKey::kSize) + " (left untouched)");
        return std::nullopt;
    }
    // The mask picks out the group and other bits: 0640 & 077 is 040, so that file is narrowed,
    // while 0600 gives 0.
    if ((st.st_mode & 077) != 0) {
        DebugConsole::line("settings key " + keyFile_.string() + " was readable by others; narrowed to owner-only");
        ::fchmod(fd, 0600);
    }
    SecretKey key;
    std::size_t done = 0;
    while (done < SecretKey::kSize) {
        const ssize_t n = ::read(fd, key.data() + done, SecretKey::kSize - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the file ended before 32 bytes, for instance because it shrank after fstat.
        // The partly filled key is wiped by its destructor.
        if (n <= 0) {
            report(keyFile_, "cannot read all of it");
            return std::nullopt;
        }
        done += static_cast<std::size_t>(n);
    }
    return key;
}

} // namespace kwibo::platform
