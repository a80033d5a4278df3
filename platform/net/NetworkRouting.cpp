/*
 * Holds the routes and the trusted authorities under one mutex and hands them out as snapshots.
 * Each change updates the members and then calls publish, which builds a new Snapshot and swaps
 * the pointer, so that a transfer holding an older one keeps a consistent set. Host names are
 * lower-cased both when a route is stored and when reaches looks for it, so their case does not
 * matter.
 */
#include "platform/net/NetworkRouting.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

#include "platform/net/internal/CertificateTrust.h"

namespace platform::net {
namespace {

bool isPort(int port) { return port > 0 && port <= 65535; }

// Letters, digits, dots, hyphens and underscores: nothing that could break a connect-to entry.
bool isHostName(const std::string& host) {
  return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-' || c == '_';
  });
}

// The address as a connect-to entry spells it, or empty when it is no IP address.
std::string connectAddress(const std::string& address) {
  // Sized for IPv6, the larger of the two, as both calls write the parsed address here.
  unsigned char buffer[sizeof(in6_addr)];
  if (::inet_pton(AF_INET, address.c_str(), buffer) == 1) return address;
  // Brackets keep the address's own colons apart from those between the parts of the entry: ::1
  // becomes [::1].
  if (::inet_pton(AF_INET6, address.c_str(), buffer) == 1) return "[" + address + "]";
  return {};
}

// 127.0.0.0/8 or ::1, as a URL's host spells them (the IPv6 one within brackets or without).
bool isLoopbackAddress(std::string address) {
  if (address.size() > 2 && address.front() == '[' && address.back() == ']') {
    address = address.substr(1, address.size() - 2);
  }
  in_addr v4{};
  if (::inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return ::inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

std::string lowercased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

NetworkRouting& NetworkRouting::shared() {
  static NetworkRouting instance;
  return instance;
}

NetworkRouting::NetworkRouting() : systemTrust_(CertificateTrust::system()), trust_(systemTrust_) {
  // publish expects the mutex held. Calling it here means that snapshot has something to return
  // before the first change.
  std::lock_guard lock(mutex_);
  publish();
}

bool NetworkRouting::mapHost(const std::string& host, const std::string& toAddress, int toPort,
                             int hostPort) {
  const auto address = connectAddress(toAddress);
  if (!isHostName(host) || address.empty() || !isPort(toPort) || !isPort(hostPort)) return false;
  const auto hostAndPort = lowercased(host) + ":" + std::to_string(hostPort);
  std::lock_guard lock(mutex_);
  routes_[hostAndPort] = hostAndPort + ":" + address + ":" + std::to_string(toPort);
  publish();
  return true;
}

bool NetworkRouting::trustCertificateAuthority(const std::string& pem) {
  std::lock_guard lock(mutex_);
  // Starts from the current trust, not the system's, so that authorities add up over several
  // calls. On failure the current one stays in place.
  auto widened = trust_->adding(pem);
  if (!widened) return false;
  trust_ = std::move(widened);
  publish();
  return true;
}

void NetworkRouting::reachRoutedHostsOnly() {
  std::lock_guard lock(mutex_);
  routedHostsOnly_ = true;
  publish();
}

void NetworkRouting::reset() {
  std::lock_guard lock(mutex_);
  routes_.clear();
  trust_ = systemTrust_;
  publish();
}

std::shared_ptr<const NetworkRouting::Snapshot> NetworkRouting::snapshot() const {
  std::lock_guard lock(mutex_);
  return snapshot_;
}

void NetworkRouting::publish() {
  auto next = std::make_shared<Snapshot>();
  for (const auto& [hostAndPort, entry] : routes_) next->connectTo.push_back(entry);
  next->trust = trust_;
  next->routedHostsOnly = routedHostsOnly_;
  snapshot_ = std::move(next);
}

bool NetworkRouting::Snapshot::reaches(const std::string& host, int port) const {
  if (!routedHostsOnly) return true;
  const auto name = lowercased(host);
  if (name == "localhost" || isLoopbackAddress(name)) return true;
  // The closing colon makes the port match whole: without it port 44 would match a route for 443.
  const auto prefix = name + ":" + std::to_string(port) + ":";
  return std::any_of(connectTo.begin(), connectTo.end(),
                     [&prefix](const std::string& entry) { return entry.starts_with(prefix); });
}

}  // namespace platform::net
