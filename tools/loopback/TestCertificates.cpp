/*
 * Issues the test certificates in the constructor and writes them into dir_, which exists before
 * the body runs and is removed again if a step throws.
 */
#include "loopback/TestCertificates.h"

#include "loopback/Certificate.h"

#include <chrono>

namespace kwibo::loopback {

namespace {

// Long enough for any test run, short enough to be worthless afterwards.
constexpr std::chrono::seconds kValidity{2L * 24 * 3600};

} // namespace

TestCertificates::TestCertificates()
{
    const Certificate ca = Certificate::makeCa("Kwibo Test CA", 1, kValidity);
    ca.writeCert(caFile());

    const Certificate server = ca.issueServer("127.0.0.1", "IP:127.0.0.1,DNS:localhost", 2, kValidity);
    server.writeCert(serverCertFile());
    server.writeKey(serverKeyFile());

    const Certificate wrong = ca.issueServer("elsewhere.invalid", "DNS:elsewhere.invalid", 3, kValidity);
    wrong.writeCert(wrongHostCertFile());
    wrong.writeKey(wrongHostKeyFile());

    Certificate::makeCa("Kwibo Unrelated CA", 4, kValidity).writeCert(otherCaFile());
}

} // namespace kwibo::loopback
