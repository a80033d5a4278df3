#pragma once

#include <string>

#include "localkelo/LocalKelo.h"
#include "tests/support/PlatformFixture.h"

namespace testsupport {

// PlatformFixture plus the local Kelo servers, reachable under their own host names over verified
// TLS: each host name is routed to its server's loopback port and the servers' authority is
// trusted. The routing is reset afterwards.
class LocalKeloFixture : public PlatformFixture {
 protected:
  LocalKeloFixture();
  ~LocalKeloFixture() override;

  // "https://<host><path>" for one of the servers.
  static std::string urlFor(localkelo::Server& server, const std::string& path);

  // Both run on construction; a test that needs another set-up resets the routing and calls one.
  void routeServers();
  void trustServers();

  localkelo::LocalKelo kelo;
};

}  // namespace testsupport
