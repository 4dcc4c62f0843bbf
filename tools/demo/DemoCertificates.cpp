/*
 * Loads a CA and a server certificate from the state folder and makes anew what is missing or no
 * longer fit. All of it happens in the constructor, under a lock on the folder. The CA is settled
 * first, because the server certificate is checked against it and signed by it.
 */
#include "demo/DemoCertificates.h"

#include "loopback/Certificate.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace kwibo::demo {

using loopback::Certificate;
using namespace std::chrono_literals;

namespace {

constexpr auto kDay = std::chrono::seconds(24 * 3600);
constexpr auto kCaValidity = 825 * kDay;
constexpr auto kServerValidity = 90 * kDay;
// Replaced before it runs out in the middle of a demo.
constexpr auto kCaMargin = 30 * kDay;
// A server certificate with less than 7 of its 90 days left is made again at the next start.
constexpr auto kServerMargin = 7 * kDay;
// The full mask permits a single address. Being critical, the constraint makes a verifier that
// cannot process it reject the certificate.
constexpr const char* kNameConstraints = "critical,permitted;IP:127.0.0.1/255.255.255.255,permitted;DNS:localhost";

// Holds an exclusive lock on the folder, so two servers starting at once do
// not both make a CA.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& dir)
    {
        const auto file = dir / ".lock";
        fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // Waits until another holder lets go. Closing the descriptor releases the lock, while the
        // file itself stays.
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) {
            // Kept before close, which may change errno.
            const std::string reason = std::strerror(errno);
            if (fd_ >= 0) {
                ::close(fd_);
            }
            throw std::runtime_error("cannot lock " + file.string() + ": " + reason);
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() { ::close(fd_); }

private:
    int fd_ = -1;
};

// A load that throws counts as no certificate, so an unreadable file leads to a new one and not to
// a failed start.
std::optional<Certificate> tryLoad(const std::string& certFile, const std::string& keyFile)
{
    try {
        return Certificate::load(certFile, keyFile);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

DemoCertificates::DemoCertificates(const std::filesystem::path& stateDir) : dir_(std::filesystem::absolute(stateDir))
{
    std::error_code ec;
    // True only when a folder was created, so one that already existed keeps its permissions.
    if (std::filesystem::create_directories(dir_, ec)) {
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
    }
    if (!std::filesystem::is_directory(dir_)) {
        throw std::runtime_error("cannot use the state folder " + dir_.string() +
                                 (ec ? ": " + ec.message() : std::string(": not a folder")));
    }
    const FolderLock lock(dir_);

    // Read only once the lock is held, so a second server that had to wait finds the files the
    // first one wrote.
    std::optional<Certificate> ca = tryLoad(caFile(), caKeyFile());
    if (!ca || !ca->isCa() || !ca->validFor(kCaMargin)) {
        ca = Certificate::makeCa("Kwibo demo CA (this machine only)", Certificate::randomSerial(), kCaValidity,
                                 kNameConstraints);
        ca->writeKey(caKeyFile());
        ca->writeCert(caFile());
        madeCa_ = true;
    }
    // After a new CA the old server certificate is not even loaded, since that CA did not sign it.
    std::optional<Certificate> server = madeCa_ ? std::nullopt : tryLoad(serverCertFile(), serverKeyFile());
    if (!server || !server->issuedBy(*ca) || !server->validFor(kServerMargin) || !server->coversIp("127.0.0.1")) {
        server =
            ca->issueServer("127.0.0.1", "IP:127.0.0.1,DNS:localhost", Certificate::randomSerial(), kServerValidity);
        server->writeKey(serverKeyFile());
        server->writeCert(serverCertFile());
        madeServer_ = true;
    }
}

} // namespace kwibo::demo
