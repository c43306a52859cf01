#pragma once

#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace tandrel::standin {

// A certificate authority made for this run and a server certificate it issued for the
// loopback names (127.0.0.1, ::1, localhost). Clients trust the run's CA file explicitly;
// certificate checks stay on.
class TlsIdentity {
  public:
    TlsIdentity();
    ~TlsIdentity();
    TlsIdentity(const TlsIdentity&) = delete;
    TlsIdentity& operator=(const TlsIdentity&) = delete;

    X509* certificate() const { return certificate_; }
    EVP_PKEY* key() const { return key_; }
    std::string authorityPem() const;

  private:
    EVP_PKEY* authorityKey_ = nullptr;
    X509* authority_ = nullptr;
    EVP_PKEY* key_ = nullptr;
    X509* certificate_ = nullptr;
};

}  // namespace tandrel::standin
