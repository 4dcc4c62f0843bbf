/*
 * Creates the demo's CA and server certificate in a temporary state folder, then opens the same
 * folder again to see what is kept and what is replaced. Damage is done to the files between two
 * DemoCertificates objects, so the second has only the disk to go by. Results are checked through
 * Certificate and also through OpenSSL's own chain verification, which is what shows the CA's
 * limits on names and addresses at work.
 */
#include "demo/DemoCertificates.h"

#include "loopback/Certificate.h"
#include "loopback/TempDirectory.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509_vfy.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

namespace kwibo::demo {
namespace {

using loopback::Certificate;
using namespace std::chrono_literals;

// Reads the file byte for byte, so two results are equal only if the file did not change at all.
std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

// Whether OpenSSL's own chain check accepts the certificate in `leafFile`
// under the CA alone (name constraints included).
bool chainVerifies(const std::string& caFile, const std::string& leafFile)
{
    X509_STORE* store = X509_STORE_new();
    X509_STORE_load_file(store, caFile.c_str());
    FILE* f = std::fopen(leafFile.c_str(), "r");
    X509* cert = PEM_read_X509(f, nullptr, nullptr, nullptr);
    std::fclose(f);
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    // The context only borrows the store and the certificate, so it is freed before them. The last
    // argument offers no intermediate certificates: the leaf must be signed by the CA directly.
    X509_STORE_CTX_init(ctx, store, cert, nullptr);
    // Only 1 means verified; failures are 0 or negative, so a plain truth test would accept
    // errors.
    const bool ok = X509_verify_cert(ctx) == 1;
    X509_STORE_CTX_free(ctx);
    X509_free(cert);
    X509_STORE_free(store);
    return ok;
}

class DemoCertificatesTest : public ::testing::Test {
protected:
    // This subfolder does not exist at first, so DemoCertificates has to create it and its
    // permissions can be tested.
    std::filesystem::path state() const { return folder_ / "state"; }
    loopback::TempDirectory folder_;
};

TEST_F(DemoCertificatesTest, FirstRunMakesThemAndLaterRunsReuseThem)
{
    std::string ca, server;
    {
        // The block ends the first object's life, so the second can know these certificates only
        // from the files.
        const DemoCertificates first(state());
        EXPECT_TRUE(first.madeCa());
        EXPECT_TRUE(first.madeServerCertificate());
        ca = contents(first.caFile());
        server = contents(first.serverCertFile());
        EXPECT_NE(ca.find("BEGIN CERTIFICATE"), std::string::npos);
    }
    const DemoCertificates second(state());
    EXPECT_FALSE(second.madeCa());
    EXPECT_FALSE(second.madeServerCertificate());
    EXPECT_EQ(contents(second.caFile()), ca);
    EXPECT_EQ(contents(second.serverCertFile()), server);
    EXPECT_TRUE(std::filesystem::path(second.caFile()).is_absolute());

    for (const auto& key : {second.caKeyFile(), second.serverKeyFile()}) {
        // Masking with 0777 drops the file type bits; what is left must be 0600, read and write
        // for the owner alone.
        struct stat info {};
        ASSERT_EQ(::stat(key.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << key;
    }
    struct stat dir {};
    ASSERT_EQ(::stat(state().c_str(), &dir), 0);
    EXPECT_EQ(dir.st_mode & 0077, 0u) << "a folder it made is its owner's";
}

TEST_F(DemoCertificatesTest, WhatCannotBeUsedIsMadeAgain)
{
    // Each case spoils a complete, working state in one way; newCa says whether the CA must be
    // replaced too or only the server certificate.
    const struct {
        const char* name;
        std::function<void(const DemoCertificates&)> spoil;
        bool newCa;
    } cases[] = {
        {"server certificate gone", [](const DemoCertificates& c) { std::filesystem::remove(c.serverCertFile()); },
         false},
        {"server key not the certificate's",
         [](const DemoCertificates& c) { Certificate::makeCa("other", 9, 24h).writeKey(c.serverKeyFile()); }, false},
        {"server certificate about to expire",
         [](const DemoCertificates& c) {
             const auto ca = Certificate::load(c.caFile(), c.caKeyFile());
             // Right CA, right address and matching key, so the single day left is the only ground
             // for replacing it.
             const auto soon = ca.issueServer("127.0.0.1", "IP:127.0.0.1", 77, 24h);
             soon.writeCert(c.serverCertFile());
             soon.writeKey(c.serverKeyFile());
         },
         false},
        {"server certificate of another CA",
         [](const DemoCertificates& c) {
             // Both lifetimes are long and the address is right, which leaves the foreign issuer
             // as the only thing wrong.
             const auto other = Certificate::makeCa("other", 9, 100 * 24h);
             const auto stranger = other.issueServer("127.0.0.1", "IP:127.0.0.1", 78, 60 * 24h);
             stranger.writeCert(c.serverCertFile());
             stranger.writeKey(c.serverKeyFile());
         },
         false},
        {"server certificate for another address",
         [](const DemoCertificates& c) {
             const auto ca = Certificate::load(c.caFile(), c.caKeyFile());
             // Issued by the right CA for 60 days, but for a name only: localhost does not cover
             // the address 127.0.0.1.
             const auto local = ca.issueServer("localhost", "DNS:localhost", 79, 60 * 24h);
             local.writeCert(c.serverCertFile());
             local.writeKey(c.serverKeyFile());
         },
         false},
        {"CA file garbled", [](const DemoCertificates& c) { std::ofstream(c.caFile()) << "not a certificate"; }, true},
        {"CA key gone", [](const DemoCertificates& c) { std::filesystem::remove(c.caKeyFile()); }, true},
        {"CA about to expire",
         [](const DemoCertificates& c) {
             // Ten days are left, so this CA is still valid and has its matching key, yet it must
             // be replaced.
             const auto old = Certificate::makeCa("old", 5, 10 * 24h);
             old.writeCert(c.caFile());
             old.writeKey(c.caKeyFile());
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from nothing, so damage from the one before cannot carry over.
        std::filesystem::remove_all(state());
        std::string ca;
        {
            const DemoCertificates made(state());
            c.spoil(made);
            // Read after the damage, so the comparison below is with what the second object found.
            // For the garbled CA that is the text "not a certificate"; for the missing key it is
            // the unchanged certificate, which must still be replaced.
            ca = contents(made.caFile());
        }
        const DemoCertificates again(state());
        EXPECT_EQ(again.madeCa(), c.newCa);
        // True in every case: a server certificate signed by a replaced CA is no use either.
        EXPECT_TRUE(again.madeServerCertificate());
        // Both sides agree when the CA file was kept exactly if no new CA was expected: with newCa
        // false the contents must be equal, with true they must differ.
        EXPECT_EQ(contents(again.caFile()) == ca, !c.newCa);
        // Whatever was made fits together again.
        const auto caCert = Certificate::load(again.caFile(), again.caKeyFile());
        const auto server = Certificate::load(again.serverCertFile(), again.serverKeyFile());
        EXPECT_TRUE(server.issuedBy(caCert));
        EXPECT_TRUE(server.coversIp("127.0.0.1"));
        EXPECT_TRUE(server.validFor(30 * 24h));
        EXPECT_TRUE(chainVerifies(again.caFile(), again.serverCertFile()));
    }
}

TEST_F(DemoCertificatesTest, TheCaVouchesForThisMachineOnly)
{
    const DemoCertificates certs(state());
    const auto ca = Certificate::load(certs.caFile(), certs.caKeyFile());
    EXPECT_TRUE(ca.isCa());
    const struct {
        const char* san;
        bool accepted;
    } cases[] = {
        {"IP:127.0.0.1", true},
        {"DNS:localhost", true},
        {"DNS:www.example.com", false},
        {"IP:10.0.0.1", false},
        {"IP:127.0.0.1,DNS:bank.example", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.san);
        const auto leaf = ca.issueServer("leaf", c.san, Certificate::randomSerial(), 24h);
        const std::string file = (folder_ / "leaf.pem").string();
        leaf.writeCert(file);
        EXPECT_EQ(chainVerifies(certs.caFile(), file), c.accepted);
    }
}

TEST_F(DemoCertificatesTest, AStateFolderThatIsAFileIsRefusedWithItsName)
{
    // Puts a regular file where the state folder should go.
    std::ofstream(state()) << "in the way";
    try {
        DemoCertificates certs(state());
        // FAIL records the failure and returns from the test, so it does not end up in the catch
        // below.
        FAIL() << "a file is no folder";
    } catch (const std::runtime_error& e) {
        // The message must contain the path, so that whoever starts the demo can tell which folder
        // is blocked.
        EXPECT_NE(std::string(e.what()).find(state().string()), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace kwibo::demo
