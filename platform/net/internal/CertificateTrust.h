#pragma once

#include <memory>
#include <string>

struct x509_store_st;

namespace platform::net {

// The authorities a verified connection may chain to, parsed once and shared by every connection
// made while they apply. Immutable once made.
class CertificateTrust {
 public:
  // The system's authorities, read from the system's bundle the first time a verification needs
  // one that no other authority gives. Without a readable bundle there are none, and verification
  // fails rather than trusting anything.
  static std::shared_ptr<const CertificateTrust> system();

  // These authorities and the certificates in `pem`; empty when `pem` holds no readable certificate.
  std::shared_ptr<const CertificateTrust> adding(const std::string& pem) const;

  // Makes a TLS context (an OpenSSL SSL_CTX) verify against these authorities.
  void installInto(void* tlsContext) const;
  // Reads the system's authorities if no verification has yet.
  std::size_t certificateCount() const;

  struct PrivateTag {
    explicit PrivateTag() = default;
  };
  explicit CertificateTrust(PrivateTag);
  ~CertificateTrust();
  CertificateTrust(const CertificateTrust&) = delete;
  CertificateTrust& operator=(const CertificateTrust&) = delete;

 private:
  x509_store_st* const store_;
};

}  // namespace platform::net
