#include "loopback/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace kwibo::loopback {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void check(bool ok, const char* what)
{
    if (!ok) {
        throw std::runtime_error(std::string("test certificates: ") + what + " failed");
    }
}

Key newKey()
{
    // P-256 keys are made in microseconds, unlike RSA.
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key generation");
    return key;
}

void addExtension(X509* cert, X509V3_CTX* ctx, int nid, const char* value)
{
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, value);
    check(ext != nullptr, "extension");
    const bool added = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    check(added, "adding an extension");
}

// A CA when subjectAltName is null, else a server certificate.
Cert newCert(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey,
             const char* subjectAltName)
{
    Cert cert(X509_new());
    check(cert != nullptr, "X509_new");
    X509* c = cert.get();
    check(X509_set_version(c, 2) == 1, "version");
    check(ASN1_INTEGER_set(X509_get_serialNumber(c), serial) == 1, "serial");
    check(X509_gmtime_adj(X509_getm_notBefore(c), -3600) != nullptr, "not before");
    check(X509_gmtime_adj(X509_getm_notAfter(c), 2L * 24 * 3600) != nullptr, "not after");
    check(X509_set_pubkey(c, key) == 1, "public key");
    X509_NAME* name = X509_get_subject_name(c);
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1,
                                     -1, 0) == 1,
          "subject");
    check(X509_set_issuer_name(c, issuer != nullptr ? X509_get_subject_name(issuer) : name) == 1, "issuer");

    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer != nullptr ? issuer : c, c, nullptr, nullptr, 0);
    if (subjectAltName == nullptr) {
        addExtension(c, &ctx, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(c, &ctx, NID_key_usage, "critical,keyCertSign,cRLSign");
        addExtension(c, &ctx, NID_subject_key_identifier, "hash");
    } else {
        addExtension(c, &ctx, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(c, &ctx, NID_key_usage, "critical,digitalSignature");
        addExtension(c, &ctx, NID_ext_key_usage, "serverAuth");
        addExtension(c, &ctx, NID_subject_alt_name, subjectAltName);
        addExtension(c, &ctx, NID_subject_key_identifier, "hash");
        addExtension(c, &ctx, NID_authority_key_identifier, "keyid:always");
    }
    check(X509_sign(c, issuerKey != nullptr ? issuerKey : key, EVP_sha256()) > 0, "signing");
    return cert;
}

void writeCert(const std::string& path, X509* cert)
{
    FILE* file = std::fopen(path.c_str(), "w");
    check(file != nullptr, "opening a certificate file");
    const bool ok = PEM_write_X509(file, cert) == 1;
    std::fclose(file);
    check(ok, "writing a certificate");
}

void writeKey(const std::string& path, EVP_PKEY* key)
{
    FILE* file = std::fopen(path.c_str(), "w");
    check(file != nullptr, "opening a key file");
    const bool ok = PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    std::fclose(file);
    check(ok, "writing a key");
}

} // namespace

TestCertificates::TestCertificates()
{
    Key caKey = newKey();
    Cert ca = newCert(caKey.get(), "Kwibo Test CA", 1, nullptr, nullptr, nullptr);
    writeCert(caFile(), ca.get());

    Key serverKey = newKey();
    Cert server = newCert(serverKey.get(), "127.0.0.1", 2, ca.get(), caKey.get(), "IP:127.0.0.1,DNS:localhost");
    writeCert(serverCertFile(), server.get());
    writeKey(serverKeyFile(), serverKey.get());

    Key wrongKey = newKey();
    Cert wrong = newCert(wrongKey.get(), "elsewhere.invalid", 3, ca.get(), caKey.get(), "DNS:elsewhere.invalid");
    writeCert(wrongHostCertFile(), wrong.get());
    writeKey(wrongHostKeyFile(), wrongKey.get());

    Key otherKey = newKey();
    Cert other = newCert(otherKey.get(), "Kwibo Unrelated CA", 4, nullptr, nullptr, nullptr);
    writeCert(otherCaFile(), other.get());
}

} // namespace kwibo::loopback
