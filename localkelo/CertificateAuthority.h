#pragma once

#include <memory>
#include <string>
#include <vector>

namespace localkelo {

// A certificate and its private key, both PEM, for a TLS server.
struct TlsIdentity {
  std::string certificatePEM;
  std::string privateKeyPEM;
};

// A throwaway authority made in memory, so that clients under test can trust the local servers
// and nothing else.
class CertificateAuthority {
 public:
  // Generates the authority's key and self-signed certificate; throws std::runtime_error on failure.
  CertificateAuthority();
  ~CertificateAuthority();
  CertificateAuthority(const CertificateAuthority&) = delete;
  CertificateAuthority& operator=(const CertificateAuthority&) = delete;

  const std::string& certificatePEM() const;

  // A server certificate valid for these DNS names (wildcards allowed) and IP addresses.
  TlsIdentity issueServerIdentity(const std::vector<std::string>& dnsNames,
                                  const std::vector<std::string>& ipAddresses) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace localkelo
