/*
 * Checks the search framework's facade: when it asks its host for more scopes, how it switches
 * debug logging, whose adapter answers the search client, and where the search screen opens. Tests
 * hand the facade a config carrying an auth adapter, call initialize, and read counters kept by a
 * recording host and a recording adapter. The facade is a shared instance, and the enabled
 * services are set statically on the config class, so both carry over from one start to the next.
 * Scope requests arrive through the main queue, so a test must drain it before reading the host's
 * counter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_ui/AppViewControllerInfo.h"
#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/OriSearchKitDelegate.h"
#include "search_ui/SearchKitBuildType.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchQueryViewController.h"
#include "tests/app/shells/ShellsFixture.h"

namespace shellstest {
namespace {

using searchkit::KeloSearchKit;
using searchkit::SearchKitBuildType;
using searchkit::SearchKitConfig;

class RecordingHost : public searchkit::OriSearchKitDelegate {
 public:
  void oriSearchKitBackButtonPressed() override {}
  void oriSearchKitPerformScopeEnhancement() override { ++scopeEnhancements; }
  int scopeEnhancements = 0;
};

// A host adapter that names the user it is told to.
class UserAdapter : public searchkit::KOSAuthAdapter {
 public:
  // The id is a public field, so a test can change the user while the facade already holds the
  // adapter; userQuestions counts how often the facade came back to ask.
  explicit UserAdapter(std::string kuid) : kuid(std::move(kuid)) {}
  searchkit::KOSCurrentUser getCurrentUser() override {
    ++userQuestions;
    return searchkit::KOSCurrentUser(kuid, "user@kelo.test", "User", std::nullopt);
  }
  std::string getTransformedURL(const std::string& url) override { return "https://eu." + url; }

  std::string kuid;
  int userQuestions = 0;
};

class KeloSearchKitTest : public ShellsFixture {
 protected:
  // Starts the facade with the given services enabled; the host asks for scopes on the main queue.
  int scopeEnhancementsOnStartWith(const std::vector<std::string>& services,
                                   const std::string& kuid = "1001") {
    // Set before initialize, which works out from this list whether services have appeared.
    SearchKitConfig::setEnabledServices(services);
    auto config = std::make_shared<SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<UserAdapter>(kuid));
    // Dropping the shared instance makes every call a fresh start. The list of services seen
    // earlier survives it, which is why a second call with the same services returns 0.
    KeloSearchKit::reset();
    const auto facade = KeloSearchKit::sharedInstance();
    // The delegate is set again on each call because the reset above left a new instance without
    // it.
    facade->setOriSearchDelegate(host);
    // One host serves all calls of a test, so the result is the difference: with 2 requests before
    // and 3 after, the call returns 1.
    const int before = host->scopeEnhancements;
    facade->initialize(config, SearchKitBuildType::unspecified);
    EXPECT_EQ(host->scopeEnhancements, before) << "never before start-up has returned";
    drainMain();
    return host->scopeEnhancements - before;
  }

  std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
};

TEST_F(KeloSearchKitTest, AsksTheHostForScopesOnlyWhenServicesAppearedForTheUser) {
  // A request needs a service absent from that user's previous list. Going from quillos to quillos
  // and jabbro adds one, so 1; going down to jabbro adds none, so 0. User 2002 has no earlier
  // list, so jabbro counts as new again.
  EXPECT_EQ(scopeEnhancementsOnStartWith({"quillos"}), 1) << "first start";
  EXPECT_EQ(scopeEnhancementsOnStartWith({"quillos"}), 0) << "the same services";
  EXPECT_EQ(scopeEnhancementsOnStartWith({"quillos", "jabbro"}), 1) << "one more";
  EXPECT_EQ(scopeEnhancementsOnStartWith({"jabbro"}), 0) << "one fewer";
  EXPECT_EQ(scopeEnhancementsOnStartWith({"jabbro"}, "2002"), 1) << "another user's first start";
  EXPECT_EQ(KeloSearchKit::sharedInstance()->appSupportedServices(), std::vector<std::string>{"jabbro"});
}

TEST_F(KeloSearchKitTest, AUserWithoutANumericIdIsNotCompared) {
  // Of the three ids only "-1" parses as a whole number, so it alone is treated as a user's first
  // start and gives 1. Wrapping one side in std::string makes the comparison go by content instead
  // of by pointer.
  for (const auto* kuid : {"", "-1", "12a"}) {
    EXPECT_EQ(scopeEnhancementsOnStartWith({"quillos"}, kuid), kuid == std::string("-1") ? 1 : 0) << kuid;
  }
}

TEST_F(KeloSearchKitTest, ADelegateTheHostLetGoOfStillHearsTheRequestAndTheListIsStored) {
  SearchKitConfig::setEnabledServices({"quillos"});
  auto config = std::make_shared<SearchKitConfig>();
  config->setAuthAdapter(std::make_shared<UserAdapter>("1001"));
  auto leavingHost = std::make_shared<RecordingHost>();
  // A weak pointer watches the host without keeping it alive, so a successful lock later proves
  // that another owner exists.
  const std::weak_ptr<RecordingHost> watched = leavingHost;
  KeloSearchKit::sharedInstance()->setOriSearchDelegate(leavingHost);
  KeloSearchKit::sharedInstance()->initialize(config, SearchKitBuildType::unspecified);
  // Released after initialize but before the queue is drained, so the request is still pending
  // when the test lets go.
  leavingHost.reset();
  drainMain();
  const auto kept = watched.lock();
  ASSERT_TRUE(kept) << "the framework keeps the delegate its host handed it";
  EXPECT_EQ(kept->scopeEnhancements, 1);
  // This start uses a new facade and another host but the same user, 1001, so 0 can only come from
  // the list stored by the start above.
  EXPECT_EQ(scopeEnhancementsOnStartWith({"quillos"}), 0) << "the list was stored";
}

TEST_F(KeloSearchKitTest, DebugModeSwitchesLoggingOnOffOrLeavesIt) {
  const auto facade = KeloSearchKit::sharedInstance();
  const auto start = [&facade](SearchKitBuildType mode) {
    // One facade is started repeatedly, so the logging flag carries over: unspecified leaves it
    // off, debug turns it on, a second unspecified keeps it on, and release turns it off.
    facade->initialize(std::make_shared<SearchKitConfig>(), mode);
    return facade->printDebugLog();
  };
  EXPECT_FALSE(start(SearchKitBuildType::unspecified));
  EXPECT_TRUE(start(SearchKitBuildType::debug));
  EXPECT_TRUE(start(SearchKitBuildType::unspecified));
  EXPECT_FALSE(start(SearchKitBuildType::release));
  EXPECT_EQ(searchkit::searchKitBuildTypeFromRawValue(2), SearchKitBuildType::release);
  // Raw values outside the known build types give an empty optional instead of a default.
  EXPECT_FALSE(searchkit::searchKitBuildTypeFromRawValue(3));
  EXPECT_FALSE(searchkit::searchKitBuildTypeFromRawValue(-1));
}

TEST_F(KeloSearchKitTest, TheSearchClientAsksTheAdapterOfTheLatestStart) {
  auto first = std::make_shared<SearchKitConfig>();
  // The id is too large for 32 bits, so it also checks that the client returns it without
  // truncation.
  first->setAuthAdapter(std::make_shared<UserAdapter>("1234567890123"));
  const auto facade = KeloSearchKit::sharedInstance();
  facade->initialize(first, SearchKitBuildType::unspecified);
  // Fetched once and used again after the second start, so the client has to look up the adapter
  // of the moment and not hold on to the first.
  const auto client = searchclient::KeloSearchClientKit::sharedInstance();
  EXPECT_EQ(client->getCurrentUserKUID(), 1234567890123);
  EXPECT_EQ(client->getTransformedURL("search.kelo.test"), "https://eu.search.kelo.test");

  // The base adapter: the empty token at once, URLs unchanged.
  auto second = std::make_shared<SearchKitConfig>();
  second->setAuthAdapter(std::make_shared<searchkit::KOSAuthAdapter>());
  facade->initialize(second, SearchKitBuildType::unspecified);
  std::optional<std::string> token;
  // Nothing drains the main queue afterwards, so the callback has to run before getToken returns.
  client->getToken(
      [&token](std::optional<std::string> answer, std::optional<platform::Error>) { token = answer; });
  EXPECT_EQ(token, "");
  EXPECT_EQ(client->getTransformedURL("search.kelo.test"), "search.kelo.test");
}

TEST_F(KeloSearchKitTest, TheCurrentUserIsAskedAgainOnlyWhileTheHostHasNone) {
  const auto adapter = std::make_shared<UserAdapter>("-1");
  auto config = std::make_shared<SearchKitConfig>();
  config->setAuthAdapter(adapter);
  const auto facade = KeloSearchKit::sharedInstance();
  facade->initialize(config, SearchKitBuildType::unspecified);
  // Taken after initialize, since starting up may itself ask for the user.
  const int asked = adapter->userQuestions;
  facade->getCurrentUser();
  EXPECT_EQ(adapter->userQuestions, asked + 1);
  // With "-1" held, the first call asked once more. The next call still holds "-1", asks again and
  // receives the new id; the one after that does not ask, so the total stops at asked + 2.
  adapter->kuid = "";
  facade->getCurrentUser();
  facade->getCurrentUser();
  EXPECT_EQ(adapter->userQuestions, asked + 2) << "an empty id stays";
  EXPECT_EQ(facade->getCurrentUserKUID(), "");
}

TEST_F(KeloSearchKitTest, TheSearchOpensOnTheHostsNavigationStackOnly) {
  const auto facade = KeloSearchKit::sharedInstance();
  auto info = std::make_shared<searchkit::AppViewControllerInfo>();
  EXPECT_EQ(info->storyBoardName, "Main");
  EXPECT_FALSE(info->viewControllerIdentifier);

  // This controller has no navigation controller around it, so openSearchUI has nowhere to push
  // and must not fall back to presenting.
  const auto alone = std::make_shared<platform::ui::ViewController>();
  showRoot(alone);
  facade->openSearchUI(alone, info);
  drainMain();
  EXPECT_FALSE(alone->presentedViewController());

  const auto host = std::make_shared<platform::ui::ViewController>();
  const auto stack = platform::ui::NavigationController::withRootViewController(host);
  showRoot(stack);
  facade->openSearchUI(host, info);
  waitUntilIdle();
  // The host and the search screen pushed on top of it.
  ASSERT_EQ(stack->viewControllers().size(), 2u);
  EXPECT_TRUE(std::dynamic_pointer_cast<searchkit::SearchQueryViewController>(stack->topViewController()));
  EXPECT_EQ(facade->appViewController(), host);
  EXPECT_EQ(facade->appViewControllerInfo(), info);
}

}  // namespace
}  // namespace shellstest
