#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::net {

class CertificateTrust;

// Process-wide: where host names really connect and which extra certificate authorities are
// trusted besides the system's, so that the app and its tests reach local servers over verified
// TLS under their real host names. Changes apply to connections made afterwards.
class NetworkRouting {
 public:
  // What one transfer uses; taken when the transfer starts.
  struct Snapshot {
    // "host:port:address:port" entries.
    std::vector<std::string> connectTo;
    // The system's authorities and the extra ones; never empty.
    std::shared_ptr<const CertificateTrust> trust;
    // Hosts with no route are not looked up at all: a host name outside this machine fails at once.
    bool routedHostsOnly = false;

    // Whether a transfer to `host`:`port` may leave for it: always, unless only routed hosts are
    // reached, where a routed name, "localhost" or a loopback address may.
    bool reaches(const std::string& host, int port) const;
  };

  static NetworkRouting& shared();

  // Connections for `host`:`hostPort` go to the IP address `toAddress`:`toPort` instead. False,
  // and nothing changes, when the host is not a plain host name, the address not an IP address or
  // a port out of range.
  bool mapHost(const std::string& host, const std::string& toAddress, int toPort, int hostPort = 443);
  // Trusts the certificates in `pem` besides the system's; false when it holds no readable one.
  bool trustCertificateAuthority(const std::string& pem);
  // Keeps every connection on this machine: a host name with no route fails as one that cannot be
  // found, without a look-up that would leave it. Set once by what runs the app against local
  // servers only; `reset` leaves it as it is.
  void reachRoutedHostsOnly();
  // Drops every route and extra authority.
  void reset();

  std::shared_ptr<const Snapshot> snapshot() const;

 private:
  NetworkRouting();
  void publish();  // with mutex_ held

  // The system's authorities, read when a verification first needs one: the system's bundle does
  // not change while the process runs.
  const std::shared_ptr<const CertificateTrust> systemTrust_;

  mutable std::mutex mutex_;
  std::map<std::string, std::string> routes_;  // "host:port" -> its connect-to entry
  std::shared_ptr<const CertificateTrust> trust_;
  bool routedHostsOnly_ = false;
  std::shared_ptr<const Snapshot> snapshot_;
};

}  // namespace platform::net
