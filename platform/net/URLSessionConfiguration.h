#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include "platform/net/HTTPHeaderFields.h"
#include "platform/net/URLProtocol.h"

namespace platform::net {

// How a session loads: its time limits, the header fields it adds and the URL protocols it consults.
struct URLSessionConfiguration {
  static URLSessionConfiguration defaultSessionConfiguration() { return {}; }

  // The longest a task may go without progress; a request's own shorter interval wins.
  std::chrono::milliseconds timeoutIntervalForRequest{60'000};
  // The longest a whole task may take.
  std::chrono::milliseconds timeoutIntervalForResource{std::chrono::hours(24 * 7)};
  // The most bytes of reply body a task takes; past it, or as soon as a reply announces more, the
  // task stops and fails with URLError::dataLengthExceedsMaximum. Far above any reply, page or
  // photo the system parses in memory; a session that writes files as they come sets its own.
  std::size_t maximumResponseBodyBytes = 8 * 1024 * 1024;
  // Added to each request that does not set the same field itself.
  HTTPHeaderFields httpAdditionalHeaders;
  // Recorded only: there is no cookie store, so cookies are neither sent nor kept.
  bool httpShouldSetCookies = false;
  // Consulted in order, before the classes registered for every session.
  std::vector<URLProtocol::Registration> protocolClasses;
  // Whether the classes registered for every session are consulted after those above.
  bool usesRegisteredProtocolClasses = true;
  // Accepts the certificate the server presents, as answering its server-trust challenge with the
  // presented trust does; otherwise the chain and the host name are verified.
  bool acceptsPresentedServerTrust = false;
};

}  // namespace platform::net
