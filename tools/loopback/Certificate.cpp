/*
 * Makes, signs, reads, writes and tests X.509 certificates through OpenSSL. makeCa() and
 * issueServer() both pair a fresh key from newKey() with a certificate from newCert(), which signs
 * with the issuer's key or, without one, with the new key itself. OpenSSL's return codes go
 * through check(), which turns a failure into an exception, so raw pointers are put under an owner
 * or freed before the next check can throw. Files pass through writeFile() and readFile(), and the
 * tests at the end answer false instead of throwing.
 */
#include "loopback/Certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <utility>

namespace kwibo::loopback {

namespace {

void check(bool ok, const std::string& what)
{
    if (!ok) {
        throw std::runtime_error("certificates: " + what + " failed");
    }
}

// Appends one extension (position -1), given in OpenSSL's text form. X509_add_ext() stores a copy,
// so the extension is freed on success and failure alike, before the second check can throw.
void addExtension(X509* cert, X509V3_CTX* ctx, int nid, const char* value)
{
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, value);
    check(ext != nullptr, "extension");
    const bool added = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    check(added, "adding an extension");
}

// A CA when subjectAltName is null, else a server certificate.
X509* newCert(EVP_PKEY* key, const std::string& commonName, long serial, X509* issuer, EVP_PKEY* issuerKey,
              const char* subjectAltName, std::chrono::seconds validFor, const std::string& nameConstraints = {})
{
    X509* c = X509_new();
    check(c != nullptr, "X509_new");
    // Frees the certificate when a check below throws; release() hands it to the caller once it is
    // signed.
    std::unique_ptr<X509, decltype(&X509_free)> owner(c, X509_free);
    // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    check(X509_set_version(c, 2) == 1, "version");
    check(ASN1_INTEGER_set(X509_get_serialNumber(c), serial) == 1, "serial");
    // Starting an hour back lets a peer whose clock runs a little behind accept a certificate made
    // just now.
    check(X509_gmtime_adj(X509_getm_notBefore(c), -3600) != nullptr, "not before");
    check(X509_gmtime_adj(X509_getm_notAfter(c), static_cast<long>(validFor.count())) != nullptr, "not after");
    check(X509_set_pubkey(c, key) == 1, "public key");
    X509_NAME* name = X509_get_subject_name(c);
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0) == 1,
          "subject");
    // Without an issuer the certificate names itself, which together with signing by its own key
    // makes it self-signed.
    check(X509_set_issuer_name(c, issuer != nullptr ? X509_get_subject_name(issuer) : name) == 1, "issuer");

    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The extensions read this context: "hash" digests the subject's public key and "keyid:always"
    // copies the issuer's key identifier. The public key must therefore be set already, and the
    // issuer must carry a subject key identifier, as the CA branch gives it.
    X509V3_set_ctx(&ctx, issuer != nullptr ? issuer : c, c, nullptr, nullptr, 0);
    if (subjectAltName == nullptr) {
        addExtension(c, &ctx, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(c, &ctx, NID_key_usage, "critical,keyCertSign,cRLSign");
        addExtension(c, &ctx, NID_subject_key_identifier, "hash");
        if (!nameConstraints.empty()) {
            addExtension(c, &ctx, NID_name_constraints, nameConstraints.c_str());
        }
    } else {
        addExtension(c, &ctx, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(c, &ctx, NID_key_usage, "critical,digitalSignature");
        addExtension(c, &ctx, NID_ext_key_usage, "serverAuth");
        addExtension(c, &ctx, NID_subject_alt_name, subjectAltName);
        addExtension(c, &ctx, NID_subject_key_identifier, "hash");
        addExtension(c, &ctx, NID_authority_key_identifier, "keyid:always");
    }
    // Signing comes last because the signature covers the fields and extensions set above; a later
    // change would make it invalid. X509_sign() returns the signature's size, hence the test for
    // more than 0.
    check(X509_sign(c, issuerKey != nullptr ? issuerKey : key, EVP_sha256()) > 0, "signing");
    return owner.release();
}

EVP_PKEY* newKey()
{
    // P-256 keys are made in microseconds, unlike RSA.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    check(key != nullptr, "key generation");
    return key;
}

// Writes through `write` into `path` + ".tmp" with `mode`, then renames.
template <typename Write> void writeFile(const std::string& path, mode_t mode, const char* what, Write write)
{
    const std::string temp = path + ".tmp";
    ::unlink(temp.c_str());
    // O_EXCL after the unlink ensures that the file is a new one, so `mode` (less the umask)
    // applies from its creation instead of the permissions of a leftover file.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    check(fd >= 0, std::string("creating ") + temp);
    FILE* file = ::fdopen(fd, "w");
    // Until fdopen() succeeds the descriptor is still ours to close; afterwards fclose() closes
    // it.
    if (file == nullptr) {
        ::close(fd);
        check(false, std::string("opening ") + temp);
    }
    const bool written = write(file);
    // Buffered data may reach the disk only here, so a failed close counts as a failed write. The
    // file is closed even when `write` failed.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        check(false, std::string("writing ") + what + " to " + path);
    }
}

// Returns what `read` made, as a raw pointer that the caller must own. The file is closed before
// the result is checked, so a parse failure does not leak it.
template <typename Read> auto readFile(const std::string& path, Read read)
{
    FILE* file = std::fopen(path.c_str(), "r");
    check(file != nullptr, "opening " + path);
    auto* value = read(file);
    std::fclose(file);
    check(value != nullptr, "reading " + path);
    return value;
}

} // namespace

void Certificate::KeyFree::operator()(evp_pkey_st* key) const
{
    EVP_PKEY_free(key);
}

void Certificate::CertFree::operator()(x509_st* cert) const
{
    X509_free(cert);
}

Certificate::Certificate(std::unique_ptr<evp_pkey_st, KeyFree> key, std::unique_ptr<x509_st, CertFree> cert)
    : key_(std::move(key)), cert_(std::move(cert))
{}

Certificate::Certificate(Certificate&&) noexcept = default;
Certificate& Certificate::operator=(Certificate&&) noexcept = default;
Certificate::~Certificate() = default;

// Null issuer arguments make newCert() self-sign, and the null subjectAltName selects its CA
// extensions.
Certificate Certificate::makeCa(const std::string& commonName, long serial, std::chrono::seconds validFor,
                                const std::string& nameConstraints)
{
    std::unique_ptr<evp_pkey_st, KeyFree> key(newKey());
    std::unique_ptr<x509_st, CertFree> cert(
        newCert(key.get(), commonName, serial, nullptr, nullptr, nullptr, validFor, nameConstraints));
    return Certificate(std::move(key), std::move(cert));
}

// The new certificate gets its own key; this CA's key only signs it. The result does not refer to
// this object and may outlive it.
Certificate Certificate::issueServer(const std::string& commonName, const std::string& subjectAltName, long serial,
                                     std::chrono::seconds validFor) const
{
    std::unique_ptr<evp_pkey_st, KeyFree> key(newKey());
    std::unique_ptr<x509_st, CertFree> cert(
        newCert(key.get(), commonName, serial, cert_.get(), key_.get(), subjectAltName.c_str(), validFor));
    return Certificate(std::move(key), std::move(cert));
}

Certificate Certificate::load(const std::string& certFile, const std::string& keyFile)
{
    std::unique_ptr<x509_st, CertFree> cert(
        readFile(certFile, [](FILE* f) { return PEM_read_X509(f, nullptr, nullptr, nullptr); }));
    std::unique_ptr<evp_pkey_st, KeyFree> key(
        readFile(keyFile, [](FILE* f) { return PEM_read_PrivateKey(f, nullptr, nullptr, nullptr); }));
    // Two files that are each readable can still belong to different pairs, which would otherwise
    // surface only in a TLS handshake.
    check(X509_check_private_key(cert.get(), key.get()) == 1, "matching " + keyFile + " to " + certFile);
    return Certificate(std::move(key), std::move(cert));
}

long Certificate::randomSerial()
{
    unsigned char bytes[sizeof(long)] = {};
    check(RAND_bytes(bytes, sizeof bytes) == 1, "random serial");
    unsigned long value = 0;
    for (unsigned char b : bytes) {
        // Packs the random bytes into one number, the first byte highest.
        value = (value << 8) | b;
    }
    // Positive and never 0.
    return static_cast<long>(value >> 1) | 1L;
}

void Certificate::writeCert(const std::string& path) const
{
    writeFile(path, 0644, "a certificate", [&](FILE* f) { return PEM_write_X509(f, cert_.get()) == 1; });
}

void Certificate::writeKey(const std::string& path) const
{
    writeFile(path, 0600, "a key",
              [&](FILE* f) { return PEM_write_PrivateKey(f, key_.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1; });
}

// X509_cmp_time() returns 0 on an unreadable time, which fails either comparison. With a margin of
// 3600, a certificate that ends in 30 minutes is refused although it is valid now.
bool Certificate::validFor(std::chrono::seconds margin) const
{
    std::time_t now = std::time(nullptr);
    std::time_t later = now + static_cast<std::time_t>(margin.count());
    return X509_cmp_time(X509_get0_notBefore(cert_.get()), &now) < 0 &&
           X509_cmp_time(X509_get0_notAfter(cert_.get()), &later) > 0;
}

bool Certificate::issuedBy(const Certificate& ca) const
{
    // The first call compares names and key identifiers, which another CA of the same name could
    // match; the second verifies the signature with the CA's public key.
    return X509_check_issued(ca.cert_.get(), cert_.get()) == X509_V_OK &&
           X509_verify(cert_.get(), X509_get0_pubkey(ca.cert_.get())) == 1;
}

bool Certificate::coversIp(const std::string& address) const
{
    // Malformed addresses give a negative result, so they count as not covered.
    return X509_check_ip_asc(cert_.get(), address.c_str(), 0) == 1;
}

bool Certificate::isCa() const
{
    // OpenSSL has several non-zero codes for kinds of CA, so 1 is not the only yes.
    return X509_check_ca(cert_.get()) >= 1;
}

} // namespace kwibo::loopback
