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

}  // namespace

CertificateTrust::CertificateTrust(PrivateTag) : store_(X509_STORE_new()) {
  if (store_ == nullptr) throw std::bad_alloc();
}

CertificateTrust::~CertificateTrust() { X509_STORE_free(store_); }

std::shared_ptr<const CertificateTrust> CertificateTrust::system() {
  auto trust = std::make_shared<CertificateTrust>(PrivateTag());
  X509_STORE_load_file(trust->store_, kSystemCertificateBundle);
  ERR_clear_error();
  return trust;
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
  const CertificateStack all(X509_STORE_get1_all_certs(store_));
  return all ? static_cast<std::size_t>(sk_X509_num(all.get())) : 0;
}

}  // namespace platform::net
