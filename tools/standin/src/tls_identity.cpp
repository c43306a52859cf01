/*
 * Creates a throwaway certificate authority and a server certificate signed by it, both with fresh
 * P-256 keys at each construction. The authority is completed first, because the server
 * certificate takes its issuer name and key identifier from it. Clients that trust the output of
 * authorityPem() can then verify the server on the loopback addresses and localhost. Any failed
 * require() throws and ends the set-up.
 */
#include "tls_identity.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace tandrel::standin {

namespace {

// 30 days, or 2592000 seconds.
constexpr long kValidSeconds = 30L * 24 * 3600;

void require(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string("TLS set-up failed: ") + what);
}

void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The context tells OpenSSL where to take derived values from: "hash" uses the subject's
    // public key, "keyid" the issuer's subject key identifier.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    require(extension != nullptr, "extension");
    // Position -1 appends. The certificate stores its own copy, so the extension is freed here.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

X509* newCertificate(EVP_PKEY* key, const char* commonName) {
    X509* certificate = X509_new();
    require(certificate != nullptr, "certificate");
    // The field counts from zero, so 2 means X.509 version 3, which extensions require.
    X509_set_version(certificate, 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit lets the number be encoded as a positive integer without an extra
    // leading zero byte.
    serial[0] &= 0x7f;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate));
    BN_free(number);
    // Starts an hour in the past, so that a client whose clock runs slightly behind still accepts
    // the certificate.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), kValidSeconds);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Tandrel stand-in"), -1, -1,
                               0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return certificate;
}

}  // namespace

TlsIdentity::TlsIdentity() {
    authorityKey_ = EVP_EC_gen("P-256");
    key_ = EVP_EC_gen("P-256");
    require(authorityKey_ && key_, "key");

    authority_ = newCertificate(authorityKey_, "Tandrel stand-in CA");
    // Issuer and subject are the same, which makes this a self-signed root.
    X509_set_issuer_name(authority_, X509_get_subject_name(authority_));
    addExtension(authority_, authority_, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(authority_, authority_, NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(authority_, authority_, NID_subject_key_identifier, "hash");
    // Signing comes last because the signature covers the names, dates and extensions; a change
    // made after it would invalidate the certificate.
    require(X509_sign(authority_, authorityKey_, EVP_sha256()) > 0, "CA signature");

    certificate_ = newCertificate(key_, "127.0.0.1");
    X509_set_issuer_name(certificate_, X509_get_subject_name(authority_));
    addExtension(certificate_, authority_, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(certificate_, authority_, NID_key_usage, "critical,digitalSignature");
    addExtension(certificate_, authority_, NID_ext_key_usage, "serverAuth");
    // Clients compare the host they connect to with this list, so an address or name missing here
    // fails verification even though the common name is set.
    addExtension(certificate_, authority_, NID_subject_alt_name,
                 "IP:127.0.0.1,IP:::1,DNS:localhost");
    // Needs the authority's subject key identifier, which was added above.
    addExtension(certificate_, authority_, NID_authority_key_identifier, "keyid:always");
    require(X509_sign(certificate_, authorityKey_, EVP_sha256()) > 0, "certificate signature");
}

TlsIdentity::~TlsIdentity() {
    X509_free(certificate_);
    EVP_PKEY_free(key_);
    X509_free(authority_);
    EVP_PKEY_free(authorityKey_);
}

std::string TlsIdentity::authorityPem() const {
    BIO* memory = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(memory, authority_);
    char* data = nullptr;
    long length = BIO_get_mem_data(memory, &data);
    // data points into the BIO's own buffer, so the text is copied before the BIO is freed.
    std::string pem(data, static_cast<std::size_t>(length));
    BIO_free(memory);
    return pem;
}

}  // namespace tandrel::standin
