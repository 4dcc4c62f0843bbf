#pragma once

#include <chrono>
#include <memory>
#include <string>

// OpenSSL's own types, declared as its headers name them.
struct evp_pkey_st;
struct x509_st;

namespace kwibo::loopback {

// An X.509 certificate with its P-256 key, made or read with OpenSSL: a
// self-signed CA, server certificates that a CA signs, PEM files in and
// out. Every failure throws std::runtime_error naming what went wrong.
class Certificate {
public:
    // A CA (basic constraints CA:TRUE, signs certificates) valid from an
    // hour ago for `validFor`; `nameConstraints`, when given, limits the
    // names it may sign for (OpenSSL's form, "critical,permitted;DNS:...").
    static Certificate makeCa(const std::string& commonName, long serial, std::chrono::seconds validFor,
                              const std::string& nameConstraints = {});
    // Reads a PEM certificate and its PEM key; throws when either file is
    // missing or unreadable, or the key is not the certificate's.
    static Certificate load(const std::string& certFile, const std::string& keyFile);
    // A random positive serial number.
    static long randomSerial();

    Certificate(Certificate&&) noexcept;
    Certificate& operator=(Certificate&&) noexcept;
    ~Certificate();

    // A server certificate signed by this CA: `subjectAltName` in OpenSSL's
    // form ("IP:127.0.0.1,DNS:localhost"), valid from an hour ago.
    Certificate issueServer(const std::string& commonName, const std::string& subjectAltName, long serial,
                            std::chrono::seconds validFor) const;

    // The certificate as PEM; the key as unencrypted PKCS#8 PEM, written
    // readable by its owner only. Each file is written under a temporary
    // name and renamed, so a reader never sees half a file.
    void writeCert(const std::string& path) const;
    void writeKey(const std::string& path) const;

    // Valid now and still valid `margin` from now.
    bool validFor(std::chrono::seconds margin) const;
    // Signed by `ca`'s key and naming it as the issuer.
    bool issuedBy(const Certificate& ca) const;
    // Names the IP address (a subjectAltName entry).
    bool coversIp(const std::string& address) const;
    bool isCa() const;

private:
    struct KeyFree {
        void operator()(evp_pkey_st* key) const;
    };
    struct CertFree {
        void operator()(x509_st* cert) const;
    };

    Certificate(std::unique_ptr<evp_pkey_st, KeyFree> key, std::unique_ptr<x509_st, CertFree> cert);

    std::unique_ptr<evp_pkey_st, KeyFree> key_;
    std::unique_ptr<x509_st, CertFree> cert_;
};

} // namespace kwibo::loopback
