#include "tests/support/LocalKeloFixture.h"

#include <chrono>

#include "platform/foundation/RunLoop.h"
#include "platform/net/NetworkRouting.h"
#include "platform/net/URLSession.h"

namespace testsupport {
namespace {

constexpr const char* kLoopback = "127.0.0.1";

}  // namespace

LocalKeloFixture::LocalKeloFixture() {
  platform::net::NetworkRouting::shared().reset();
  routeServers();
  trustServers();
}

LocalKeloFixture::~LocalKeloFixture() {
  finishRequests();
  platform::net::NetworkRouting::shared().reset();
}

void LocalKeloFixture::finishRequests() {
  // A completion may send the next request of a chain, and between two requests the chain may wait
  // on another thread (an access token from the sign-on framework): the quiet has to last a moment.
  const auto session = platform::net::URLSession::shared();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  const auto quiet = [&] { return session->unfinishedTaskCount() == 0; };
  auto& mainLoop = platform::RunLoop::main();
  while (std::chrono::steady_clock::now() < deadline) {
    mainLoop.runUntil(quiet, std::chrono::milliseconds(500));
    mainLoop.runUntil([&] { return !quiet(); }, std::chrono::milliseconds(50));
    if (quiet()) return mainLoop.drain();
  }
}

std::string LocalKeloFixture::urlFor(localkelo::Server& server, const std::string& path) {
  return server.baseURL() + path;
}

void LocalKeloFixture::routeServers() {
  for (auto* server : kelo.servers()) {
    EXPECT_TRUE(
        platform::net::NetworkRouting::shared().mapHost(server->hostName(), kLoopback, server->port()));
  }
}

void LocalKeloFixture::trustServers() {
  EXPECT_TRUE(
      platform::net::NetworkRouting::shared().trustCertificateAuthority(kelo.certificateAuthorityPEM()));
}

}  // namespace testsupport
