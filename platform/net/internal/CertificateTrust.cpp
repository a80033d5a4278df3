#include "platform/net/internal/CertificateTrust.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <new>
#include <vector>

namespace platform::net {
namespace {

constexpr const char* kSystemCertificateBundle = "/etc/ssl/certs/ca-certificates.crt";

struct CertificateFree {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
using Certificate = std::unique_ptr<X509, CertificateFree>;

struct CertificateStackFree {
  void operator()(STACK_OF(X509) * stack) const { sk_X509_pop_free(stack, X509_free); }
};
using CertificateStack = std::unique_ptr<STACK_OF(X509), CertificateStackFree>;

struct StoreFree {
  void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};

std::vector<Certificate> readCertificates(const std::string& pem) {
  std::vector<Certificate> certificates;
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  if (bio == nullptr) return certificates;
  while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
    certificates.emplace_back(certificate);
  }
  BIO_free(bio);
  // Reading stops at the end of the text with an error that means nothing here.
  ERR_clear_error();
  return certificates;
}

// The system's bundle, parsed the first time a chain needs an authority no extra one gives: most
// starts only reach the local servers, and the bundle is a sizeable share of a start's work.
// Without a readable bundle it is empty, and verification fails rather than trusting anything.
const CertificateStack& systemAuthorities() {
  static const CertificateStack authorities = [] {
    const std::unique_ptr<X509_STORE, StoreFree> bundle(X509_STORE_new());
    if (bundle == nullptr) throw std::bad_alloc();
    X509_STORE_load_file(bundle.get(), kSystemCertificateBundle);
    ERR_clear_error();
    CertificateStack all(X509_STORE_get1_all_certs(bundle.get()));
    if (all == nullptr) throw std::bad_alloc();
    return all;
  }();
  return authorities;
}

// Adding a certificate a store holds already changes nothing, so a store may take these again.
void addSystemAuthorities(X509_STORE* store) {
  const auto& authorities = systemAuthorities();
  for (int i = 0; i < sk_X509_num(authorities.get()); ++i) X509_STORE_add_cert(store, sk_X509_value(authorities.get(), i));
  ERR_clear_error();
}

// A verification asks the store for a certificate's issuer, and for the certificates of a name;
// what the store holds does not answer, the system's authorities join it and it is asked again.
int issuerWithSystemAuthorities(X509** issuer, X509_STORE_CTX* context, X509* certificate) {
  const int found = X509_STORE_CTX_get1_issuer(issuer, context, certificate);
  if (found != 0) return found;
  addSystemAuthorities(X509_STORE_CTX_get0_store(context));
  return X509_STORE_CTX_get1_issuer(issuer, context, certificate);
}

STACK_OF(X509) * certificatesWithSystemAuthorities(X509_STORE_CTX* context, const X509_NAME* name) {
  STACK_OF(X509)* certificates = X509_STORE_CTX_get1_certs(context, name);
  if (certificates != nullptr && sk_X509_num(certificates) > 0) return certificates;
  sk_X509_pop_free(certificates, X509_free);
  addSystemAuthorities(X509_STORE_CTX_get0_store(context));
  return X509_STORE_CTX_get1_certs(context, name);
}

}  // namespace

CertificateTrust::CertificateTrust(PrivateTag) : store_(X509_STORE_new()) {
  if (store_ == nullptr) throw std::bad_alloc();
  X509_STORE_set_get_issuer(store_, &issuerWithSystemAuthorities);
  X509_STORE_set_lookup_certs(store_, &certificatesWithSystemAuthorities);
}

CertificateTrust::~CertificateTrust() { X509_STORE_free(store_); }

std::shared_ptr<const CertificateTrust> CertificateTrust::system() {
  return std::make_shared<CertificateTrust>(PrivateTag());
}

std::shared_ptr<const CertificateTrust> CertificateTrust::adding(const std::string& pem) const {
  auto extra = readCertificates(pem);
  if (extra.empty()) return nullptr;
  auto trust = std::make_shared<CertificateTrust>(PrivateTag());
  const CertificateStack known(X509_STORE_get1_all_certs(store_));
  for (int i = 0; known && i < sk_X509_num(known.get()); ++i) {
    X509_STORE_add_cert(trust->store_, sk_X509_value(known.get(), i));
  }
  for (const auto& certificate : extra) X509_STORE_add_cert(trust->store_, certificate.get());
  ERR_clear_error();
  return trust;
}

void CertificateTrust::installInto(void* tlsContext) const {
  // The context takes its own reference: the store outlives this object if a connection does.
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(tlsContext), store_);
}

std::size_t CertificateTrust::certificateCount() const {
  addSystemAuthorities(store_);
  const CertificateStack all(X509_STORE_get1_all_certs(store_));
  return all ? static_cast<std::size_t>(sk_X509_num(all.get())) : 0;
}

}  // namespace platform::net
