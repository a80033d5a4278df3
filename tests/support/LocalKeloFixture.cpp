/*
 * Sets up the process-wide state that lets a test reach the local servers by host name, and clears
 * it afterwards. Construction installs the key source, empties routing and image state, then adds
 * routes and trust. Since that state outlives the fixture, the destructor clears it for the next
 * test.
 */
#include "tests/support/LocalKeloFixture.h"

#include "platform/images/ImageManager.h"
#include "platform/net/NetworkRouting.h"
#include "platform/security/Keychain.h"
#include "tests/support/PrebuiltKeyPairs.h"

namespace testsupport {
namespace {

constexpr const char* kLoopback = "127.0.0.1";

}  // namespace

LocalKeloFixture::LocalKeloFixture() {
  platform::security::Keychain::setKeyPairSource(PrebuiltKeyPairs::next);
  platform::net::NetworkRouting::shared().reset();
  // The same addresses served other pictures, or none, for an earlier test's servers: neither is
  // remembered here.
  platform::images::ImageManager::shared().reset();
  routeServers();
  trustServers();
}

LocalKeloFixture::~LocalKeloFixture() {
  // Comes first, while the servers still run: kelo is destroyed only after this body, so requests
  // under way can end before their routes go.
  waitUntilIdle();
  platform::images::ImageManager::shared().reset();
  platform::net::NetworkRouting::shared().reset();
  platform::security::Keychain::setKeyPairSource({});
}

std::string LocalKeloFixture::urlFor(localkelo::Server& server, const std::string& path) {
  // Joined without a separator, so the path brings its own leading slash.
  return server.baseURL() + path;
}

void LocalKeloFixture::routeServers() {
  for (const auto& [host, server] : kelo.hostRoutes()) {
    EXPECT_TRUE(platform::net::NetworkRouting::shared().mapHost(host, kLoopback, server->port()));
  }
}

void LocalKeloFixture::trustServers() {
  EXPECT_TRUE(
      platform::net::NetworkRouting::shared().trustCertificateAuthority(kelo.certificateAuthorityPEM()));
}

}  // namespace testsupport
