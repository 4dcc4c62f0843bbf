#pragma once

#include "loopback/TempDirectory.h"

#include <string>

namespace kwibo::loopback {

// PEM files made at test time: a test CA, a server certificate for
// 127.0.0.1 and localhost signed by it, a certificate for another host
// signed by the same CA, and a second CA that signed nothing here (a
// client trusting only it must refuse the server). Throws when OpenSSL
// fails. The files go with the object.
class TestCertificates {
public:
    TestCertificates();

    std::string caFile() const { return file("ca.pem"); }
    std::string serverCertFile() const { return file("server.pem"); }
    std::string serverKeyFile() const { return file("server-key.pem"); }
    std::string wrongHostCertFile() const { return file("wrong-host.pem"); }
    std::string wrongHostKeyFile() const { return file("wrong-host-key.pem"); }
    std::string otherCaFile() const { return file("other-ca.pem"); }

private:
    std::string file(const char* name) const { return (dir_ / name).string(); }

    TempDirectory dir_;
};

} // namespace kwibo::loopback
