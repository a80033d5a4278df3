/*
 * Checks that connecting the shell's servers routes hosts to servers that answer, and that the
 * routes go when the object does or when connecting fails. The fixture's connect() fills a
 * ShellOptions, and statusFrom() sends a request through the shared URLSession and pumps until it
 * completes. Routes live in the process-wide NetworkRouting, so the connected object has to stay
 * alive while requests are made, and the fixture resets the routing around each test. The push
 * test needs no routes: it hands pushes straight to the accounts service of its own LocalKelo.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "deviceshell/ShellServers.h"
#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchService.h"
#include "platform/crypto/Hex.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/net/NetworkRouting.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "platform/net/URLSessionTask.h"
#include "platform/ui/Application.h"
#include "platform/ui/Environment.h"
#include "tests/deviceshell/SampleApp.h"
#include "tests/support/PlatformFixture.h"

using platform::net::NetworkRouting;
using deviceshell::ShellOptions;
using deviceshell::ShellServers;

namespace {

constexpr const char* kProbePath = "/shell/probe";

class ShellServersFixture : public testsupport::PlatformFixture {
 protected:
  ShellServersFixture() { NetworkRouting::shared().reset(); }
  ~ShellServersFixture() override { NetworkRouting::shared().reset(); }

  // The HTTP status `host` answers a request for `path` with; absent when no answer came.
  std::optional<int> statusFrom(const std::string& host, const std::string& path = kProbePath) {
    struct Answer {
      std::mutex mutex;
      bool done = false;
      std::optional<int> status;
    };
    // The completion handler holds its own reference, so the answer stays valid even if the
    // handler runs after statusFrom has returned. The mutex covers a handler running on another
    // thread than the one pumping.
    auto answer = std::make_shared<Answer>();
    platform::net::URLSession::shared()
        ->dataTask(platform::net::URLRequest("https://" + host + path),
                   [answer](auto, std::optional<platform::net::HTTPURLResponse> response, auto) {
                     std::lock_guard lock(answer->mutex);
                     answer->done = true;
                     // A request that fails still sets done but leaves the status absent, so the
                     // wait ends and a failed connection can't be mistaken for an HTTP error such
                     // as 404.
                     if (response) answer->status = response->statusCode();
                   })
        ->resume();
    pumpUntil([&] {
      std::lock_guard lock(answer->mutex);
      return answer->done;
    });
    std::lock_guard lock(answer->mutex);
    return answer->status;
  }

  static bool hasRoutes() { return !NetworkRouting::shared().snapshot()->connectTo.empty(); }

  std::unique_ptr<ShellServers> connect(std::optional<std::vector<ShellOptions::HostRoute>> routes,
                                        std::string& error,
                                        std::optional<std::filesystem::path> authority = std::nullopt) {
    ShellOptions options;
    options.serverRoutes = std::move(routes);
    options.certificateAuthority = std::move(authority);
    return ShellServers::connect(options, device.path(), error);
  }
};

TEST_F(ShellServersFixture, EmbeddedServersAnswerUnderTheirOwnHostsOverVerifiedTLS) {
  std::string error;
  const auto servers = connect(std::nullopt, error);
  ASSERT_TRUE(servers) << error;

  for (const auto* host : {localkelo::LocalKelo::kAccountsHost, localkelo::LocalKelo::kSearchHost,
                           localkelo::LocalKelo::kAnalyticsHost}) {
    // A failed connection or TLS handshake would give no status, so a 404 shows that a server was
    // reached and replied.
    EXPECT_EQ(statusFrom(host), 404) << host << " answers an unknown path itself";
  }
}

// The samples are made when the search server is first reached, before that request is routed.
TEST_F(ShellServersFixture, EmbeddedSearchServerAnswersItsFirstRequestFromTheSamples) {
  std::string error;
  const auto servers = connect(std::nullopt, error);
  ASSERT_TRUE(servers) << error;

  EXPECT_EQ(statusFrom(localkelo::LocalKelo::kCampaignPreviewHost,
                       std::string(localkelo::SearchService::kCampaignPreviewPath) + "?key=" +
                           localkelo::SampleSearchData::kPreviewCampaignKey),
            200);
}

// The push service hands each push to the device its token addresses: the phone takes its own,
// none before it has a token, and none of those the accounts server sends the account's other
// devices, Asha's tablet among them.
TEST_F(ShellServersFixture, ThePhoneTakesThePushesOfItsOwnTokenOnly) {
  localkelo::LocalKelo kelo;
  ShellServers::prepareForSignIn(kelo.accountsService());
  auto app = std::make_shared<shelltest::SampleAppDelegate>();
  auto& application = platform::ui::Application::shared();
  application.setDelegate(app);
  // Thirty-two bytes of 0x5a, which in hex make the 64-character address, 5a5a and so on, that
  // pushes are sent to.
  const auto token = platform::dataFromString(std::string(32, '\x5a'));
  const auto deliver = [&](const std::string& pushToken, int number) {
    kelo.accountsService().signIns().deliverPush(pushToken, nlohmann::json{{"n", number}}.dump());
  };

  deliver(platform::crypto::Hex::encode(token), 1);
  // Push 1 must be dealt with before the token is handed over; were it still pending, it could
  // arrive once the token matches and be taken.
  waitUntilIdle();
  application.handleDeviceToken(token);
  deliver("push-demo-asha-tablet", 2);
  deliver(platform::crypto::Hex::encode(token), 3);
  // As long as the phone's own address but different, so matching on length alone would fail the
  // test.
  deliver(std::string(64, '0'), 4);
  waitUntilIdle();

  EXPECT_EQ(app->pushes, (std::vector<nlohmann::json>{{{"n", 3}}}));
  platform::ui::Environment::reset();
}

TEST_F(ShellServersFixture, GivenRoutesLeadToTheServersNamed) {
  localkelo::LocalKelo kelo;
  const auto authority = device.path() / "kelo-ca.pem";
  // The options take the authority as a path, so this LocalKelo's certificate goes to disk before
  // connect() is told of it.
  ASSERT_TRUE(platform::AtomicFile::write(authority, kelo.certificateAuthorityPEM()));
  std::string error;
  const auto servers = connect(
      std::vector<ShellOptions::HostRoute>{{localkelo::LocalKelo::kAccountsHost, "127.0.0.1", kelo.accounts().port()}},
      error, authority);
  ASSERT_TRUE(servers) << error;

  EXPECT_EQ(statusFrom(localkelo::LocalKelo::kAccountsHost), 404);
  // The 404 alone could come from another server; this log ties the request to the LocalKelo
  // started here.
  const auto requests = kelo.accounts().requests();
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests.front().path, kProbePath);
}

TEST_F(ShellServersFixture, TheRoutesGoWithIt) {
  std::string error;
  // The test starts no server for port 8443: connecting lays down the route without needing one to
  // answer.
  auto servers = connect(std::vector<ShellOptions::HostRoute>{{"accounts.kelo.test", "127.0.0.1", 8443}}, error);
  ASSERT_TRUE(servers) << error;
  EXPECT_TRUE(hasRoutes());

  servers.reset();

  EXPECT_FALSE(hasRoutes());
}

TEST_F(ShellServersFixture, ARouteThatCannotBeTakenStopsItAndLeavesNoRoute) {
  // Each bad route is tried after a good one, so the check for leftover routes also covers the one
  // already accepted. The first case has spaces in its host; the second gives a name, localhost,
  // where a numeric address belongs.
  const std::vector<std::pair<ShellOptions::HostRoute, std::string>> cases = {
      {{"not a host", "127.0.0.1", 8443}, "cannot route not a host to 127.0.0.1:8443"},
      {{"search.kelo.test", "localhost", 8443}, "cannot route search.kelo.test to localhost:8443"},
  };
  for (const auto& [bad, why] : cases) {
    std::string error;
    const auto servers =
        connect(std::vector<ShellOptions::HostRoute>{{"accounts.kelo.test", "127.0.0.1", 8443}, bad}, error);

    EXPECT_FALSE(servers) << bad.host;
    EXPECT_EQ(error, why);
    EXPECT_FALSE(hasRoutes()) << bad.host;
  }
}

}  // namespace
