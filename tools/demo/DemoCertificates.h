#pragma once

#include <filesystem>
#include <string>

namespace kwibo::demo {

// The demo server's own CA and its server certificate for 127.0.0.1, kept
// in a state folder between runs so that a client can trust the same CA
// file every time. Made at the first run; a server certificate that is
// missing, unreadable, about to expire or not the CA's is made again, and a
// CA in that state is replaced together with the server certificate. The
// CA may sign for 127.0.0.1 and localhost only, so its key can vouch for
// nothing else. Keys are readable by their owner only. Throws with the
// reason when the folder cannot be used.
class DemoCertificates {
public:
    explicit DemoCertificates(const std::filesystem::path& stateDir);

    std::string caFile() const { return path("ca.pem"); }
    std::string caKeyFile() const { return path("ca-key.pem"); }
    std::string serverCertFile() const { return path("server.pem"); }
    std::string serverKeyFile() const { return path("server-key.pem"); }

    // What this run had to make.
    bool madeCa() const { return madeCa_; }
    bool madeServerCertificate() const { return madeServer_; }

private:
    std::string path(const char* name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
    bool madeCa_ = false;
    bool madeServer_ = false;
};

} // namespace kwibo::demo
