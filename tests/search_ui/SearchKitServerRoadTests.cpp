/*
 * Runs the search framework against a local account and search server, from access token to
 * screen. The fixture points the host's property list at that server and resets the process state
 * around each test; startWithToken then issues a token and starts the kit with an adapter that
 * lends it. Tests either search through the client directly or drive the real screens, then read
 * what the server recorded. The token must be issued and the kit started before a search is made.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Search/KSSearchAPI.h"
#include "search_client/Search/SearchQuery.h"
#include "search_client/Search/SearchRequestParams.h"
#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/OriSearchKitDelegate.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/Suggestions/QueryVCSearchBar.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/WidgetData/WidgetDataDownloaderVC.h"
#include "tests/search_ui/Sqlite3Tool.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/SearchKitConfig.h"
#include "tests/search_ui/LocalSearchHost.h"
#include "tests/search_ui/RecordingErrorListener.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/TokenStore.h"
#include "tests/search_ui/SignedInHost.h"
#include "tests/support/LocalKeloFixture.h"

namespace searchkittest {
namespace {

using searchkit::KeloSearchKit;
using searchkit::SearchKitConfig;

constexpr const char* kSearchScope = "kelosearch.searchapi.READ";
constexpr const char* kMailSearchScope = "keloquillo.search.READ";

// A host adapter that lends the framework one access token of account 1001.
class RoadAdapter final : public searchkit::KOSAuthAdapter {
 public:
  explicit RoadAdapter(std::string token) : token_(std::move(token)) {}
  // Completes at once, on the caller's thread, and hands out the same token however often it is
  // asked. After a revocation the framework therefore keeps sending the dead token, which the
  // refusal test relies on.
  void getOAuthToken(TokenCompletion completion) override { completion(token_, std::nullopt); }
  searchkit::KOSCurrentUser getCurrentUser() override {
    return searchkit::KOSCurrentUser("1001", "ravi@kelo.test", "Ravi", std::nullopt);
  }
  void checkAndLogout() override { ++logoutChecks; }
  // Atomic because the check may be asked for on another thread while the test is polling the
  // count.
  std::atomic<int> logoutChecks = 0;

 private:
  std::string token_;
};

// The framework started by a host whose property list points the search at the local server.
class SearchKitServerRoadTest : public testsupport::LocalKeloFixture {
 protected:
  SearchKitServerRoadTest() {
    installHostPointingAtLocalSearch(device.path());
    resetSearchProcessState();
    // The setting is static, so it belongs to no single configuration object; search() reads it
    // back to choose the services.
    SearchKitConfig::setEnabledServices({"quillos"});
  }
  ~SearchKitServerRoadTest() override {
    // Work still in flight must end before the state it uses is reset.
    waitUntilIdle();
    resetSearchProcessState();
    platform::Bundle::resetMain();
  }

  std::shared_ptr<RoadAdapter> startWithToken(const std::vector<std::string>& scopes) {
    // The token lasts 3,600,000 ms, one hour, on the test's clock. It belongs to account 1001, the
    // same id the adapter reports as its current user.
    kelo.accountsService().tokens().addAccessToken(
        {"1001", "road-token", clock->nowMilliseconds() + 3'600'000, scopes});
    auto adapter = std::make_shared<RoadAdapter>("road-token");
    auto config = std::make_shared<SearchKitConfig>();
    config->setAuthAdapter(adapter);
    KeloSearchKit::sharedInstance()->initialize(config, searchkit::SearchKitBuildType::unspecified);
    return adapter;
  }

  // Matches the whole path exactly and copies the requests in the order recorded. The result may
  // be empty, so make sure a request has arrived before calling front() or back().
  std::vector<localkelo::RecordedRequest> searchRequestsTo(const std::string& path) {
    std::vector<localkelo::RecordedRequest> matching;
    for (const auto& request : kelo.search().requests()) {
      if (request.path == path) matching.push_back(request);
    }
    return matching;
  }

  // A search of the enabled services through the client the framework started; its error, if any.
  std::optional<searchclient::SearchError> search() {
    auto query = std::make_shared<searchclient::SearchQuery>();
    query->setQuery("report");
    const auto request = searchclient::SearchRequestParams::SearchRequestParamsBuilder()
                             .setSearchQuery(query)
                             .setServicesToSearch(SearchKitConfig::getEnabledServices())
                             .setNumberOfResults(25)
                             .build();
    // Two layers: the outer one says whether the search has ended, the inner one whether it
    // failed. A success stores an empty inner value, which still fills the outer one. The object
    // is shared with the callback so that an answer arriving after the wait has given up still has
    // somewhere to go.
    const auto outcome = std::make_shared<std::optional<std::optional<searchclient::SearchError>>>();
    searchclient::KSSearchAPI().search(*request, [outcome](std::shared_ptr<searchclient::SearchResponse>,
                                                           std::optional<searchclient::SearchError> failure) {
      // The result is written from the main queue, whatever thread the client answers on.
      platform::DispatchQueue::main()->async([outcome, failure] { *outcome = failure; });
    });
    EXPECT_TRUE(pumpUntil([&] { return outcome->has_value(); }));
    // A search that never ended counts as failed, so it cannot pass for a success.
    return outcome->value_or(searchclient::SearchError());
  }
};

// The search server takes the framework's searches only with the search scopes.

struct RoadScopeCase {
  const char* name;
  std::vector<std::string> scopes;
  // The test compares this with 200 only: any other number means that the search must report an
  // error.
  int status;
};

class SearchKitRoadScopeTable : public SearchKitServerRoadTest,
                                public ::testing::WithParamInterface<RoadScopeCase> {};

TEST_P(SearchKitRoadScopeTable, SearchesNeedTheSearchScopes) {
  startWithToken(GetParam().scopes);
  const auto failure = search();
  EXPECT_EQ(failure.has_value(), GetParam().status != 200);
  // The request must have reached the server even in the refused cases, which shows that the
  // client does not hold a search back for want of a scope.
  ASSERT_FALSE(searchRequestsTo("/api/v1/search").empty());
  EXPECT_EQ(searchRequestsTo("/api/v1/search").back().header("Authorization"), "Kelo-oauthtoken road-token");
}

// Searching "quillos" takes both scopes: the general one alone is still refused. The lambda makes
// the case name the test's suffix, so names must hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(SearchKitRoad, SearchKitRoadScopeTable,
                         ::testing::Values(RoadScopeCase{"WithTheSearchScopes", {kSearchScope, kMailSearchScope}, 200},
                                           RoadScopeCase{"WithoutTheServicesScope", {kSearchScope}, 403},
                                           RoadScopeCase{"WithNone", {}, 403}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchKitServerRoadTest, AfterTheServerRevokesTheTokensALateErrorListenerHearsTheRefusal) {
  const auto adapter = startWithToken({kSearchScope, kMailSearchScope});
  KeloSearchKit::sharedInstance()->prefetchSearchWidgetData();
  ASSERT_TRUE(pumpUntil([this] { return !searchRequestsTo("/api/warmup").empty(); }));
  EXPECT_EQ(searchRequestsTo("/api/warmup").front().header("Authorization"), "Kelo-oauthtoken road-token");
  // A good search first, so that the later failure can only come from the revocation.
  EXPECT_FALSE(search().has_value());

  // Registered only now, after start-up.
  auto listeners = std::make_shared<searchkit::SearchKitEventListeners>();
  const auto errors = std::make_shared<RecordingErrorListener>();
  listeners->setErrorListener(errors);
  KeloSearchKit::sharedInstance()->setSearchKitEventListeners(listeners);

  kelo.accountsService().tokens().revokeAccount("1001");
  EXPECT_TRUE(search().has_value());
  EXPECT_EQ(searchRequestsTo("/api/v1/search").back().header("Authorization"), "Kelo-oauthtoken road-token");
  // The listener and the adapter may hear of the refusal after the search itself has ended, so
  // both are waited for. A revoked token gives 401, unlike the 403 for a missing scope.
  ASSERT_TRUE(pumpUntil([&] { return !errors->events().empty(); }));
  EXPECT_EQ(errors->events().front(), "networkRequestFailed(401)");
  ASSERT_TRUE(pumpUntil([&] { return adapter->logoutChecks.load() == 1; }));
}

// The road a person takes: the search opened from a host screen, a query typed and sent with the
// return key, back to the query screen and out of the search with its own back button.
TEST_F(SearchKitServerRoadTest, AQueryTypedAndReturnedIsKeptInTheStoreFileAndBackLeavesTheSearch) {
  startWithToken({kSearchScope, kMailSearchScope});
  const auto kit = KeloSearchKit::sharedInstance();
  const auto delegate = std::make_shared<RecordingDelegate>();
  kit->setOriSearchDelegate(delegate);
  kit->prefetchSearchWidgetData();
  ASSERT_TRUE(pumpUntil([this] { return !searchRequestsTo("/api/warmup").empty(); }));
  // This mark and the service order below are both set before the search opens, so that the query
  // screen comes up without the download screen.
  searchkit::UserPrefManager::setWidgetDataDownloadCompleted(1001);
  // The query bar asks for the download screen while the user has no service order.
  searchkit::UserPrefManager::setOrderedServiceListForUser({"all", "quillos"}, 1001);

  const auto host = std::make_shared<platform::ui::ViewController>();
  const auto navigation = platform::ui::NavigationController::withRootViewController(host);
  const auto window = std::make_shared<platform::ui::Window>();
  window->setRootViewController(navigation);
  // The host screen must already stand in a navigation controller, because the search screens are
  // looked for on that controller's stack.
  window->makeKeyAndVisible();
  kit->openSearchUI(host, nullptr);
  waitUntilIdle();
  const auto queryScreen = std::dynamic_pointer_cast<searchkit::SearchQueryViewController>(navigation->topViewController());
  ASSERT_TRUE(queryScreen);
  EXPECT_TRUE(queryScreen->searchbar()->isFirstResponder()) << "the keyboard is up";
  // Passes when there is no downloader screen at all, or when there is one that was not put on a
  // navigation stack.
  EXPECT_FALSE(kit->widgetDataDownloaderVC() && kit->widgetDataDownloaderVC()->navigationController())
      << "no download due";

  platform::ui::ScreenDriver driver;
  // The three spaces are deliberate: the stored row below has "quarterly report" with a single
  // one.
  const auto typed = driver.typeText(platform::ui::ViewQuery::identifier("searchQueryBar"), "quarterly   report");
  ASSERT_TRUE(typed) << typed.failureReason();
  ASSERT_TRUE(driver.pressReturn());
  waitUntilIdle();
  EXPECT_TRUE(std::dynamic_pointer_cast<searchkit::SearchResultsViewController>(navigation->topViewController()));
  const auto file = platform::DeviceDirectory::documents() / "KeloSearchKit_Model.sqlite";
  // Reads the file with a separate tool, so the row must really be on disk. The tool parts columns
  // with a bar: account 1001, -1 for no mentioned person, the query, and a count of 0. The exact
  // match also proves that just one row was written.
  EXPECT_EQ(runSqlite3(file, "SELECT account_kuid, mention_kuid, search_query, result_count FROM SearchHistory;",
                          device.path()),
            "1001|-1|quarterly report|0\n");

  // The results' back arrow stands in the back button's place and leaves the search.
  ASSERT_TRUE(driver.tap(platform::ui::ViewQuery::title("searchsdk-back")));
  drainMain();
  // One tap is enough to get from the results to the host, and the delegate is told once.
  EXPECT_EQ(navigation->topViewController(), host);
  EXPECT_EQ(delegate->backPresses, 1);
  // Empties the window before the test body ends, ahead of the resets in the fixture's destructor.
  window->setRootViewController(nullptr);
}

}  // namespace
}  // namespace searchkittest
