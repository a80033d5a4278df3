#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVSearchUtil.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchScript.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TraitCollection.h"
#include "platform/ui/Window.h"
#include "search_ui/Base/KSNavigationStyling.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/DataStore/SearchHistory.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Utils/ColorExtensions.h"
#include "search_ui/Views/KSSnackBar.h"
#include "tests/app/shell/DemoScriptFixture.h"
#include "tests/search_ui/Sqlite3Tool.h"

namespace shelltest {
namespace {

namespace ui = platform::ui;

const ui::TraitCollection kSearchDemoLight{ui::UserInterfaceStyle::light};
const ui::TraitCollection kSearchDemoDark{ui::UserInterfaceStyle::dark};
// The app's catalogue colours and title font, set apart from the kit's own defaults.
const ui::Color kSearchDemoBackground = searchkit::colorFromRGB(0xF4F5FA);
const ui::Color kSearchDemoTitle = searchkit::colorFromRGB(0x1B2240);
constexpr const char* kSearchDemoTitleFont = "NunitoSans-SemiBold";

// The search demo against the local servers.
class SearchDemoFixture : public DemoScriptTest {
 protected:
  SearchDemoFixture() {
    deviceshell::ShellServers::prepareForSignIn(server());
    // Asha's service order and contacts, as the shell's own servers know them.
    localkelo::SampleSearchData::seed(kelo.searchService());
    bindAnalyticsSDK();
    auto& assets = ui::AssetCatalog::shared();
    assets.registerColor("PVDefaultBG", kSearchDemoBackground);
    assets.registerColor("PVDarkTitle", kSearchDemoTitle);
    assets.registerFont(kSearchDemoTitleFont);
  }
  ~SearchDemoFixture() override { searchkit::KSSnackBar::reset(); }

  std::vector<localkelo::RecordedRequest> warmUps() {
    std::vector<localkelo::RecordedRequest> matching;
    for (const auto& request : kelo.search().requests()) {
      if (request.path == "/api/warmup") matching.push_back(request);
    }
    return matching;
  }
  void expectResultsRoad(const Run& run);
  // The navigation stack of the shell's selected tab.
  std::shared_ptr<ui::NavigationController> selectedStack() {
    const auto window = app->window();
    const auto tabs = window ? std::dynamic_pointer_cast<ui::TabBarController>(window->rootViewController()) : nullptr;
    return tabs ? std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController()) : nullptr;
  }
};

// Roads from a phone the app was never started on, each signing Asha in itself.
using SearchDemoFirstSignInTest = SearchDemoFixture;

// Roads from Asha on home, signed in with her usage shared and home's tour passed, her sample
// search data downloaded: the phone made once for the suite, each road on a copy of it.
class SearchDemoTest : public SearchDemoFixture {
 protected:
  static void SetUpTestSuite() { preparePhone<SearchDemoFixture>(kAshaOnHomeCommands); }
  static void TearDownTestSuite() { forgetPreparedPhone(); }
};

// Asha's search of "report", from home.
constexpr const char* kReportSearched = "tap Search\nwait\ntype searchQueryBar \"report\"\nreturn\nwait\n";

TEST_F(SearchDemoFirstSignInTest, ATypedQueryIsRecordedAndAnEmptyOneShowsTheSnackbarAboveTheKeyboardAndTheResultsPage) {
  const auto run = runScript("demo-search.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  // The warm-up after sign-in carries a token the accounts server granted Asha with the search scopes.
  ASSERT_TRUE(pumpUntil([this] { return !warmUps().empty(); }));
  const auto authorization = warmUps().front().header("Authorization").value_or("");
  const std::string scheme = "Kelo-oauthtoken ";
  ASSERT_EQ(authorization.rfind(scheme, 0), 0u) << authorization;
  const auto granted = server().tokens().grantOf(authorization.substr(scheme.size()));
  ASSERT_TRUE(granted) << authorization;
  EXPECT_EQ(granted->kuid, "1001");
  EXPECT_THAT(granted->scopes, ::testing::IsSupersetOf(keyvant::PVSearchUtil().getScopes()));

  const auto opened = between(run.output, "tap Search", "type");
  EXPECT_NE(opened.find(" Search across Kelo..."), std::string::npos) << opened;
  const auto file = platform::DeviceDirectory::documents() / "KeloSearchKit_Model.sqlite";
  EXPECT_EQ(searchkittest::runSqlite3(
                file, "SELECT account_kuid, mention_kuid, search_query, result_count FROM SearchHistory;", device.path()),
            "1001|-1|quarterly report|0\n1001|-1|ra|0\n1001|-1|weekly report|0\n1001|-1|report|0\n1001|-1|zebra|0\n");
  EXPECT_NE(between(run.output, "return", "wait").find("SearchResultsViewController"), std::string::npos);
  const auto left = between(run.output, "tap searchsdk-back", "wait");
  EXPECT_NE(left.find("PVAuthHomeViewController"), std::string::npos) << "home again: " << left;

  // Two letters: no services row, the contacts that hold them; the return key shows the results.
  const auto typed = between(run.output, "type searchQueryBar \"ra\"", "key return");
  EXPECT_EQ(typed.find("Collection"), std::string::npos) << typed;
  EXPECT_NE(typed.find("Label \"Vikram Iyer\""), std::string::npos) << typed;
  EXPECT_NE(between(run.output, "key return", "wait").find("SearchResultsViewController"), std::string::npos);
  // Opened again: "ra" among the recent searches; Quillo's chip selects Quillo for the bar, and
  // Meera's row searches with her mentioned.
  const auto chosen = run.output.find("> row \"Quillo\"");
  ASSERT_NE(chosen, std::string::npos);
  const auto reopenedAt = run.output.rfind("> tap Search", chosen);
  ASSERT_NE(reopenedAt, std::string::npos);
  const auto reopened = run.output.substr(reopenedAt, chosen - reopenedAt);
  EXPECT_NE(reopened.find("Row 2.1\n          Image (unnamed 44x44)\n          Label \"ra\""), std::string::npos)
      << reopened;
  const auto quillo = between(run.output, "row \"Quillo\"", "row \"Meera Iyer\"");
  EXPECT_NE(quillo.find("Item 0.1 (selected)"), std::string::npos) << quillo;
  EXPECT_NE(quillo.find("placeholder \"Search...\""), std::string::npos) << quillo;
  EXPECT_NE(between(run.output, "row \"Meera Iyer\"", "wait").find("SearchResultsViewController"), std::string::npos);

  // Return on the empty query: the snackbar on the keyboard, gone three seconds later.
  const auto secondReturn = run.output.rfind("> return", run.output.find("> clock +3"));
  ASSERT_NE(secondReturn, std::string::npos);
  const auto refused = between(run.output.substr(secondReturn), "return", "clock +3");
  EXPECT_NE(refused.find("placeholder \" Search across Kelo...\" (editing)"), std::string::npos) << refused;
  EXPECT_NE(refused.find("Overlay\n  Label \"Please enter a query to search\"\n  Button \"DISMISS\""),
            std::string::npos)
      << refused;
  const auto later = between(run.output, "clock +3", "tap searchVoiceButton");
  EXPECT_EQ(later.find("Please enter a query to search"), std::string::npos) << later;

  // Spoken, then 1.5 seconds of silence: the results for what was said.
  const auto heard = between(run.output, "speak", "clock +1.5");
  EXPECT_NE(heard.find("weekly report"), std::string::npos) << heard;
  const auto spoken = between(run.output, "clock +1.5", "tap searchsdk-back");
  EXPECT_NE(spoken.find("SearchResultsViewController"), std::string::npos) << spoken;
  EXPECT_EQ(spoken.find("Please enter a query to search"), std::string::npos) << spoken;
  const auto bar = searchkit::KSSnackBar::PreviousInst();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->actionButton()->currentTitle(), "DISMISS");
  EXPECT_EQ(bar->actionButton()->titleColor(), searchkit::colorFromRGB(0xEE4A72)) << "the app's dismiss colour";
  const auto window = app->window();
  ASSERT_TRUE(window);
  // It slid away behind the keyboard's top edge (or the window's bottom once the keyboard left).
  EXPECT_TRUE(bar->snackbarView()->isHidden());
  EXPECT_GE(bar->snackbarView()->frame().minY(), window->bounds().height() - ui::Keyboard::kHeight);

  // The results screen on top styles the app's bar as the kit's screens do: the theme's bar and
  // button colours, the title.
  const auto stack = selectedStack();
  ASSERT_TRUE(stack);
  const auto& screens = stack->viewControllers();
  ASSERT_GE(screens.size(), 2u);
  ASSERT_TRUE(std::dynamic_pointer_cast<searchkit::SearchQueryViewController>(screens[screens.size() - 2]))
      << "the results over the query screen";
  const auto& navigationBar = stack->navigationBar();
  ASSERT_TRUE(navigationBar->barTintColor());
  EXPECT_EQ(navigationBar->barTintColor()->resolved(kSearchDemoLight), kSearchDemoBackground);
  EXPECT_EQ(navigationBar->barTintColor()->resolved(kSearchDemoDark), kSearchDemoBackground);
  ASSERT_TRUE(navigationBar->tintColor());
  const auto buttons = searchkit::KSNavigationStyling::themeButtonColor();
  ASSERT_TRUE(buttons);
  EXPECT_EQ(navigationBar->tintColor()->resolved(kSearchDemoLight), buttons->resolved(kSearchDemoLight));
  EXPECT_EQ(navigationBar->tintColor()->resolved(kSearchDemoDark), buttons->resolved(kSearchDemoDark));
  const auto& title = navigationBar->titleTextAttributes();
  ASSERT_TRUE(title.font);
  EXPECT_EQ(title.font->fontName(), kSearchDemoTitleFont);
  EXPECT_EQ(title.font->pointSize(), 16);
  ASSERT_TRUE(title.foregroundColor);
  EXPECT_EQ(title.foregroundColor->resolved(kSearchDemoLight), kSearchDemoTitle);
  EXPECT_FALSE(title.link || title.underline) << "exactly the colour and the font";

  expectResultsRoad(run);
}

// Asha's searches with her Helpa tab open: from the All tab four pages to the right.
constexpr const char* kSearchDemoToHelpa =
    "swipe left\nwait\nswipe left\nwait\nswipe left\nwait\nswipe left\nwait\n";

// Pulled while the search server fails, every service tab shows the failure and its Retry instead
// of its rows, whether the service has one portal, several, or several accounts; Retry brings its
// rows back.
TEST_F(SearchDemoTest, AFailedRefreshOfEveryServiceTabShowsTheFailureAndRetry) {
  const struct {
    const char* item;
    const char* service;
  } tabs[] = {{"item 0.3", "Tribo"}, {"item 0.1", "Quillo"}, {"item 0.4", "Helpa"}};
  std::string commands = kReportSearched;
  for (const auto& tab : tabs) {
    commands += std::string(tab.item) +
                "\nwait\nsearch-server fail 500\npull-to-refresh\nwait\nscreen\ntap Retry\nwait\nscreen\n";
  }
  const auto script = device.path() / "failed-refreshes.keyvant";
  std::ofstream(script) << commands;
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  constexpr const char* kFailure =
      "Label \"Unable to process request. Please try again later.\"\n          Button \"Retry\"";
  for (const auto& tab : tabs) {
    SCOPED_TRACE(tab.service);
    const auto road = between(run.output, tab.item, "item");
    const auto failed = between(road, "screen", "tap Retry");
    EXPECT_NE(failed.find(std::string("(selected)\n          Label \"") + tab.service + "\""), std::string::npos)
        << failed;
    EXPECT_NE(failed.find(kFailure), std::string::npos) << failed;
    EXPECT_EQ(failed.find("Row 0.0"), std::string::npos) << "no rows behind the failure: " << failed;
    const auto retried = road.substr(road.rfind("> screen"));
    EXPECT_EQ(retried.find("Unable to process request"), std::string::npos) << retried;
    EXPECT_NE(retried.find("Row 0.0"), std::string::npos) << retried;
  }
}

// The snackbar that says a search or a page failed, above its Retry.
constexpr const char* kSearchDemoFailedSnackbar =
    "Overlay\n  Label \"Unable to process request. Please try again later.\"\n  Button \"RETRY\"";

// Pulled while the search server fails, the All tab keeps its rows and says the refresh failed,
// with Retry; Retry, and a later pull, search the whole list again and show what they find.
TEST_F(SearchDemoTest, AFailedRefreshOfTheAllTabKeepsItsRowsAndSaysSoWithRetry) {
  const auto script = device.path() / "failed-all-tab.keyvant";
  std::ofstream(script) << kReportSearched
                        << "search-server fail 500\npull-to-refresh\nwait\nscreen\ntap RETRY\nwait\nscreen\n"
                           "search-server fail 500\npull-to-refresh\nwait\nclock +10\npull-to-refresh\nwait\nscreen\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  constexpr const char* kRows = "Label \"  (Chitra.Horvat@example.test)  \"";
  const auto failed = between(run.output, "pull-to-refresh", "tap RETRY");
  EXPECT_NE(failed.find("Item 0.0 (selected)\n          Label \"All\""), std::string::npos) << failed;
  EXPECT_NE(failed.find(kRows), std::string::npos) << "the stored rows stay: " << failed;
  EXPECT_NE(failed.find(kSearchDemoFailedSnackbar), std::string::npos) << failed;
  for (const auto* again : {"tap RETRY", "clock +10"}) {
    SCOPED_TRACE(again);
    const auto shown = between(run.output, again, "search-server");
    EXPECT_NE(shown.find(kRows), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Unable to process request"), std::string::npos) << shown;
  }
  // The two failed pulls and the two searches after them, each for the whole list in one request.
  const auto all = searches();
  EXPECT_EQ(std::count_if(all.begin(), all.end(),
                          [](const auto& search) {
                            return search.at("services_list") == "quillos,personalContacts,tribo,helpa,salix,lorra";
                          }),
            4);
  // The tabs of services with portals, never turned to, ask for none of their portal sets.
  std::vector<std::string> portalSets;
  for (const auto& search : all) {
    const auto& services = search.at("services_list");
    if (services == "quillos" || services == "helpa" || services == "lorra") portalSets.push_back(services);
  }
  EXPECT_THAT(portalSets, ::testing::IsEmpty());
}

// A next page that fails leaves the rows shown and says so, with Retry, which asks for the page
// again and adds it.
TEST_F(SearchDemoTest, AFailedNextPageSaysSoAndRetryAddsIt) {
  const auto script = device.path() / "failed-page.keyvant";
  std::ofstream(script) << kReportSearched
                        << "item 0.3\nwait\nsearch-server fail 500\nscroll-to-end\nwait\nscreen\ntap RETRY\nwait\nscreen\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto failed = between(run.output, "scroll-to-end", "tap RETRY");
  // The first page's last row, then the empty row where the next page was to come.
  EXPECT_NE(failed.find("Row 0.24\n            Image"), std::string::npos) << failed;
  EXPECT_NE(failed.find("Row 0.25\n    NavigationBar"), std::string::npos) << failed;
  EXPECT_NE(failed.find(kSearchDemoFailedSnackbar), std::string::npos) << failed;
  const auto retried = run.output.substr(run.output.rfind("> screen"));
  EXPECT_NE(retried.find("Row 0.25\n            Image"), std::string::npos) << "the next page's rows: " << retried;
  EXPECT_EQ(retried.find("Unable to process request"), std::string::npos) << retried;
}

// A search whose session the accounts server has ended ends as the account's other requests end:
// the session has expired, and OK leads to signing in again. The search is refused for its token, or
// its token, expired, is refused a refresh.
struct DeadSessionRoad {
  const char* name;
  const char* before;
};
void PrintTo(const DeadSessionRoad& road, std::ostream* out) { *out << road.name; }
class DeadSessionSearchTest : public SearchDemoTest, public ::testing::WithParamInterface<DeadSessionRoad> {};

TEST_P(DeadSessionSearchTest, SaysTheSessionExpiredAndLeadsToSigningIn) {
  bool revoked = false;
  alsoAfterEachStep([this, &revoked](const std::string& step) {
    if (step == "screen" && !std::exchange(revoked, true)) server().tokens().revokeAccount("1001");
  });
  const auto run = runRoad(std::string(kReportSearched) + "screen\n" + GetParam().before +
                           "pull-to-refresh\nwait\ntap OK\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto refused = between(run.output, "pull-to-refresh", "tap OK");
  EXPECT_NE(refused.find("Label \"Your session has expired. Please sign in again.\""), std::string::npos)
      << refused;
  EXPECT_FALSE(keyvant::PVUserHandler::shared()->getUser("1001")) << "signed out";
  const auto after = between(run.output, "tap OK");
  EXPECT_NE(after.find("Button \"Sign in\""), std::string::npos) << after;
  EXPECT_EQ(after.find("Your session has expired"), std::string::npos) << "said once: " << after;
  EXPECT_EQ(after.find("Unable to process request"), std::string::npos)
      << "the search's words left with it: " << after;
}

INSTANTIATE_TEST_SUITE_P(SearchDemo, DeadSessionSearchTest,
                         ::testing::Values(DeadSessionRoad{"RefusedToken", ""},
                                           DeadSessionRoad{"RefusedRefresh", "clock +3700\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A next page that fails and whose snackbar has gone is asked again when its row is drawn again:
// the list scrolled back up and down once more brings the page and the ones after it.
TEST_F(SearchDemoTest, AFailedNextPageIsAskedAgainWhenItsRowIsDrawnAgain) {
  const auto run = runRoad(std::string(kReportSearched) +
                           "item 0.3\nwait\nsearch-server fail 500\nscroll-to-end\nwait\nclock +5\nwait\nscreen\n"
                           "scroll-to-top\nscroll-to-end\nwait\nscreen\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto gone = between(run.output, "screen", "scroll-to-top");
  EXPECT_NE(gone.find("Row 0.25\n    NavigationBar"), std::string::npos) << "no page yet: " << gone;
  EXPECT_EQ(gone.find("Unable to process request"), std::string::npos) << "the snackbar's time is up: " << gone;
  const auto again = run.output.substr(run.output.rfind("> screen"));
  // The page came, and the ones after it, down to the end of Tribo's 60 rows.
  EXPECT_NE(again.find("Row 0.59\n            Image"), std::string::npos) << again;
  EXPECT_NE(again.find("End of Search Results"), std::string::npos) << again;
  const auto asked = searches();
  EXPECT_EQ(std::count_if(asked.begin(), asked.end(),
                          [](const auto& search) { return search.count("start") && search.at("start") == "25"; }),
            2)
      << "the page asked once more, and only once";
}

// The results screen's more-options sheet shows each action's picture.
TEST_F(SearchDemoTest, TheMoreOptionsSheetShowsEachActionsPicture) {
  const auto script = device.path() / "more-options.keyvant";
  std::ofstream(script) << kReportSearched << "tap searchsdk-more\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto sheet = between(run.output, "tap searchsdk-more");
  EXPECT_NE(sheet.find("ActionSheet \"More options\"\n"
                       "  Action \"Save Search\" (picture more-options-save)\n"
                       "  Action \"New Search\" (picture more-options-search)\n"
                       "  Action \"Search Settings\" (picture searchsdk-search-settings)\n"
                       "  Action \"Cancel\" (cancel)\n"),
            std::string::npos)
      << sheet;
}

// A refresh that works after a failed one, or after a failed next page, takes the snackbar away at
// once, long before its time ends: a second pull after a failed pull of the All tab, and a pull of a
// service tab after its next page failed.
TEST_F(SearchDemoTest, ARequestThatWorksTakesAwayTheSnackbarOfTheOneThatFailed) {
  const struct {
    const char* tab;
    const char* failing;
  } roads[] = {{"item 0.0", "search-server fail 500\npull-to-refresh\nwait\n"},
               {"item 0.3", "search-server fail 500\nscroll-to-end\nwait\n"}};
  std::string commands = kReportSearched;
  for (const auto& road : roads) {
    commands += std::string(road.tab) + "\nwait\n" + road.failing + "screen\npull-to-refresh\nwait\nscreen\n";
  }
  const auto script = device.path() / "failure-then-success.keyvant";
  std::ofstream(script) << commands;
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  for (const auto& road : roads) {
    SCOPED_TRACE(road.tab);
    const auto shown = between(run.output, road.tab, "item");
    const auto failed = shown.substr(0, shown.rfind("> pull-to-refresh"));
    EXPECT_NE(failed.find(kSearchDemoFailedSnackbar), std::string::npos) << failed;
    const auto worked = shown.substr(shown.rfind("> screen"));
    EXPECT_NE(worked.find("Row 0.0"), std::string::npos) << worked;
    EXPECT_EQ(worked.find("Unable to process request"), std::string::npos) << worked;
  }
}

// The All tab's failed pull says so over the All tab alone: a new query whose rows load, and the
// tab beside it whose rows load, show no failure over them, and no RETRY renews the All tab out of sight.
TEST_F(SearchDemoTest, AFailureOfTheAllTabStaysWithTheAllTab) {
  const struct {
    const char* name;
    const char* away;
  } roads[] = {
      {"a new query",
       "tap resultSearchBar\ntap searchClearButton\ntype searchQueryBar \"weekly report\"\nreturn\nwait\n"},
      {"the next tab", "swipe left\nwait\n"}};
  std::string commands = kReportSearched;
  for (const auto& road : roads) {
    commands += std::string("item 0.0\nwait\nsearch-server fail 500\npull-to-refresh\nwait\n") + road.away +
                "screen\n";
  }
  const auto run = runRoad(commands);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  auto rest = run.output;
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    const auto failed = between(rest, "pull-to-refresh", "wait");
    EXPECT_NE(failed.find(kSearchDemoFailedSnackbar), std::string::npos) << failed;
    const auto away = between(rest, "screen", "item 0.0");
    EXPECT_NE(away.find("Row 0.0"), std::string::npos) << "its rows: " << away;
    EXPECT_EQ(away.find("Unable to process request"), std::string::npos) << away;
    rest = rest.substr(rest.find("> screen") + 1);
  }
}

// A help-desk portal's View All, then the search left and opened again: the new search shows the
// portals side by side once more.
TEST_F(SearchDemoTest, ANewSearchStartsOnEveryPortalWhateverTheLastOneNarrowedTo) {
  const auto script = device.path() / "portal-again.keyvant";
  std::ofstream(script) << kReportSearched << kSearchDemoToHelpa
                        << "tap \"View All\"\nwait\ntap searchsdk-back\nwait\n"
                        << "tap Search\nwait\ntype searchQueryBar \"report\"\nreturn\nwait\n" << kSearchDemoToHelpa;
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto narrowed = between(run.output, "tap \"View All\"", "tap searchsdk-back");
  ASSERT_EQ(narrowed.find("Button \"View All\""), std::string::npos) << "one portal alone: " << narrowed;
  const auto again = run.output.substr(run.output.rfind("> swipe left"));
  for (const auto* portal : {"Label \"widget plan\"", "Label \"widget travel\"", "Label \"Field service\""}) {
    EXPECT_NE(again.find(portal), std::string::npos) << portal << "\n" << again;
  }
  EXPECT_NE(again.find("Button \"View All\""), std::string::npos) << again;
}

// The search server's searches of one service alone, in order.
std::vector<std::map<std::string, std::string>> searchDemoSearchesOf(
    const std::vector<std::map<std::string, std::string>>& searches, const std::string& service) {
  std::vector<std::map<std::string, std::string>> kept;
  for (const auto& search : searches) {
    const auto services = search.find("services_list");
    if (services != search.end() && services->second == service) kept.push_back(search);
  }
  return kept;
}

std::string searchDemoSortOf(const std::map<std::string, std::string>& search) {
  const auto filters = search.find("filters");
  if (filters == search.end()) return {};
  return nlohmann::json::parse(filters->second, nullptr, false).value("sort", "");
}

// No help-desk ticket matches "zebra": the Helpa tab asks for each of its two portal sets once and
// settles on its no-results view.
TEST_F(SearchDemoTest, AHelpDeskTabWithoutRowsAsksForEachPortalSetOnceAndSaysSo) {
  std::string commands = kReportSearched;
  commands.replace(commands.find("\"report\""), std::string("\"report\"").size(), "\"zebra\"");
  const auto script = device.path() / "empty-help-desk.keyvant";
  std::ofstream(script) << commands << kSearchDemoToHelpa << "screen\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto helpa = between(run.output, "screen");
  EXPECT_NE(helpa.find("Item 0.4 (selected)\n          Label \"Helpa\""), std::string::npos) << helpa;
  EXPECT_NE(helpa.find("Image searchsdk-no-results\n          Label \"No results found\""), std::string::npos)
      << helpa;
  const auto asked = searchDemoSearchesOf(searches(), "helpa");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].at("startSet"), "0");
  EXPECT_EQ(asked[1].at("startSet"), "1");
  EXPECT_EQ(run.errors.find("error"), std::string::npos) << run.errors;
}

// Over one portal the help-desk header names that portal, whether it was chosen by its View All or
// by the header's own chooser; the sort sheet marks the order its rows were asked in, also after a
// sort by time on the other portal of its set.
TEST_F(SearchDemoTest, TheSinglePortalHeaderNamesItsPortalAndMarksTheOrderOfItsRows) {
  const auto script = device.path() / "one-portal.keyvant";
  std::ofstream(script) << kReportSearched << kSearchDemoToHelpa
                        << "tap \"View All\"\nwait\ntap sortByButton\nalert \" Time\"\nwait\n"
                           "tap \"widget plan\"\nalert \"  widget travel\"\nwait\ntap sortByButton\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto header = [](const std::string& portal) {
    return "Button \"All Portals\"\n            Label \">\"\n            Button \"" + portal + "\"\n";
  };
  const auto viewAll = between(run.output, "tap \"View All\"", "tap sortByButton");
  EXPECT_NE(viewAll.find(header("widget plan")), std::string::npos) << viewAll;
  const auto chooser = between(run.output, "tap \"widget plan\"", "alert");
  EXPECT_NE(chooser.find("ActionSheet \"Filter By Portal\"\n  Action \"  All Portals\"\n"
                         "  Action \"  widget plan\" (checked)\n  Action \"  widget travel\"\n"),
            std::string::npos)
      << chooser;
  const auto other = between(run.output, "alert \"  widget travel\"", "tap sortByButton");
  EXPECT_NE(other.find(header("widget travel")), std::string::npos) << other;

  // widget travel's rows came with the All tab's search of the first portal set, by relevance; the
  // Helpa tab's last header asked for the second set, the sort by time for widget plan alone, and the
  // switch asked for nothing.
  const auto allTab = searchDemoSearchesOf(searches(), "helpa,salix,lorra");
  ASSERT_EQ(allTab.size(), 1u);
  EXPECT_EQ(allTab[0].at("startSet"), "0");
  EXPECT_EQ(searchDemoSortOf(allTab[0]), "sortrelv");
  const auto asked = searchDemoSearchesOf(searches(), "helpa");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].at("startSet"), "1");
  EXPECT_EQ(searchDemoSortOf(asked[1]), "sorttime");
  const auto sheet = run.output.substr(run.output.rfind("> tap sortByButton"));
  EXPECT_NE(sheet.find("ActionSheet \"Sort By\"\n  Action \" Relevance\" (checked)\n  Action \" Time\"\n"),
            std::string::npos)
      << sheet;
}

// A search saved over one portal sorted by time, run again after the app started anew: its rows come
// newest first, and the sort sheet marks Time.
TEST_F(SearchDemoTest, ASavedSearchSortedByTimeMarksTimeWhenRunAgainAfterARestart) {
  const auto script = device.path() / "saved-by-time.keyvant";
  std::ofstream(script)
      << kReportSearched << kSearchDemoToHelpa
      << "tap \"View All\"\nwait\ntap sortByButton\nalert \" Time\"\nwait\n"
         "tap searchsdk-more\nalert \"Save Search\"\n"
         "type \" Enter a name to save this search\" \"Newest tickets\"\nalert Save\nwait\n"
         "relaunch\nwait\ntap Search\nwait\nrow \"Newest tickets\"\nwait\ntap sortByButton\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto asked = searchDemoSearchesOf(searches(), "helpa");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(searchDemoSortOf(asked.back()), "sorttime") << asked.back().at("filters");
  const auto sheet = run.output.substr(run.output.rfind("> tap sortByButton"));
  EXPECT_NE(sheet.find("ActionSheet \"Sort By\"\n  Action \" Relevance\"\n  Action \" Time\" (checked)\n"),
            std::string::npos)
      << sheet;
}

// A typed query whose bytes are not all UTF-8 saves at the first try, those bytes as U+FFFD, and
// the saved search runs it again.
TEST_F(SearchDemoTest, ATypedQueryWithBytesThatAreNotUTF8IsSavedAndRunsAgain) {
  std::string commands = kReportSearched;
  commands.replace(commands.find("\"report\""), std::string("\"report\"").size(), "\"report \xff\"");
  const auto script = device.path() / "saved-bytes.keyvant";
  std::ofstream(script) << commands
                        << "tap searchsdk-more\nalert \"Save Search\"\n"
                           "type \" Enter a name to save this search\" \"Odd bytes\"\nalert Save\nwait\nscreen\n"
                           "tap searchsdk-back\nwait\ntap Search\nwait\n"
                           // The confirmation's snackbar, raised over the keyboard, covers the
                           // saved search until its time is up.
                           "clock +10\nrow \"Odd bytes\"\nwait\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto saved = between(run.output, "alert Save", "tap searchsdk-back");
  EXPECT_NE(saved.find("Label \"Search saved successfully\""), std::string::npos) << saved;
  EXPECT_EQ(saved.find("Failed to save"), std::string::npos) << saved;
  const auto file = platform::DeviceDirectory::documents() / "KeloSearchKit_Model.sqlite";
  EXPECT_EQ(searchkittest::runSqlite3(file, "SELECT saved_search_name, query_state_json FROM SavedSearches;",
                                      device.path()),
            "Odd bytes|{\"mentioned_kuid\":-1,\"query\":\"report \xEF\xBF\xBD\"}\n");
  const auto asked = searches();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().at("query"), "report \xEF\xBF\xBD");
}

// The search opened on its query screen, from home.
constexpr const char* kSearchDemoQueryScreen = "tap Search\nwait\n";

// The voice screen's buttons, tapped by the names it prints: the microphone stops the recording
// (nothing said is heard) and starts it again; the close button leaves for the query screen, which
// keeps what was heard.
TEST_F(SearchDemoTest, TheVoiceScreenClosesByItsButtonAndItsMicrophoneStopsAndStartsTheRecording) {
  // The last step fails on purpose: stopped by the microphone, the recording hears nothing.
  const auto script = device.path() / "voice.keyvant";
  std::ofstream(script)
      << kSearchDemoQueryScreen
      << "tap searchVoiceButton\ntap voiceSearchMicrophone\ntap voiceSearchMicrophone\n"
         "speak \"weekly report\"\ntap voiceSearchClose\nwait\n"
         "relaunch\nwait\ntap Search\nwait\ntap searchVoiceButton\ntap voiceSearchMicrophone\n"
         "speak \"weekly report\"\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kStepFailed) << run.errors << run.output;
  EXPECT_NE(run.errors.find(":15: speak \"weekly report\": no running speech recognition hears"),
            std::string::npos)
      << run.errors;
  const auto voice = between(run.output, "tap searchVoiceButton", "tap voiceSearchMicrophone");
  const auto shown = voice.find("KOSVoiceSearchVC (presented)\n  TextField [textDisplay] (disabled)\n  Button [voiceSearchClose]");
  EXPECT_NE(shown, std::string::npos) << run.output;
  EXPECT_NE(voice.find("\n  Button [voiceSearchMicrophone]", shown), std::string::npos) << run.output;
  // Stopped and started again, it heard what was said; closed, the query screen keeps it. The bar
  // gave up the keyboard to the voice screen and does not take it back.
  const auto closed = between(run.output, "tap voiceSearchClose", "relaunch");
  EXPECT_EQ(closed.find("KOSVoiceSearchVC"), std::string::npos) << closed;
  EXPECT_NE(closed.find("    SearchQueryViewController\n"), std::string::npos) << closed;
  EXPECT_NE(closed.find("TextField [searchQueryBar] \"weekly report\"\n"), std::string::npos) << closed;
}

// While the search server holds the widget data, the download screen shows over the query screen
// and no tap reaches what lies under it: its "Show more" is out of reach. The refused tap ends the
// road; once the data is let go the download ends and its screen leaves the query screen on top.
TEST_F(SearchDemoFirstSignInTest, NothingUnderTheDownloadScreenTakesATap) {
  const auto script = device.path() / "download-screen.keyvant";
  std::ofstream(script) << "search-server widget-data hold\ntap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\n"
                           "tap coachMarkHint\ntap coachMarkHint\ntap Search\ntap \"Show more\"\n";
  auto& widgetData = kelo.searchService().widgetDataScript();
  // Checked while the app still runs: the shell drops what the main queue holds as it ends.
  alsoAfterEachStep([this, &widgetData](const std::string& step) {
    if (step != "tap \"Show more\"") return;
    EXPECT_TRUE(widgetData.releaseHeld()) << "held until the refused tap";
    EXPECT_TRUE(pumpUntil([this] {
      const auto stack = selectedStack();
      return stack &&
             std::dynamic_pointer_cast<searchkit::SearchQueryViewController>(stack->topViewController());
    }));
    EXPECT_TRUE(searchkit::UserPrefManager::isWidgetDataDownloadCompleted(1001));
  });
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kStepFailed) << run.errors << run.output;
  EXPECT_NE(run.errors.find("tap \"Show more\": nothing visible matches \"Show more\""), std::string::npos)
      << run.errors;
  const auto shown = between(run.output, "tap Search", "tap \"Show more\"");
  EXPECT_NE(shown.find("WidgetDataDownloaderVC\n      Image"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Show more"), std::string::npos) << shown;
}

// The sign-in's widget-data download fails, and so does the one the search asks for.
constexpr const char* kSearchDemoWithoutServiceData =
    "search-server widget-data fail 500\ntap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\n"
    "tap coachMarkHint\ntap coachMarkHint\nsearch-server widget-data fail 500\ntap Search\nwait\nscreen\n";
// The snackbar that says the service data did not come, above its Retry.
constexpr const char* kSearchDemoDataFailedSnackbar =
    "Overlay\n  Label \"Data sync failed\"\n  Button \"RETRY\"";

// Once the services come, by the snackbar's Retry or by the search opened again, the query screen
// follows them: All chosen with its chip and hint, no filter button, and the contacts that follow.
struct ServiceDataRoad {
  const char* name;
  const char* commands;
};
void PrintTo(const ServiceDataRoad& road, std::ostream* out) { *out << road.name; }
class QueryScreenServiceDataTest : public SearchDemoFirstSignInTest,
                                   public ::testing::WithParamInterface<ServiceDataRoad> {};

TEST_P(QueryScreenServiceDataTest, AFailedDownloadIsSaidWithRetryAndTheBarFollowsTheServicesThatCome) {
  const auto run = runRoad(std::string(kSearchDemoWithoutServiceData) + GetParam().commands + "screen\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto failed = between(run.output, "screen", "tap");
  EXPECT_NE(failed.find(kSearchDemoDataFailedSnackbar), std::string::npos) << failed;
  // The empty suggestions say it too, for after the snackbar has gone.
  EXPECT_NE(failed.find("Label \"Data sync failed\"\n        Button \"Retry\""), std::string::npos) << failed;
  const auto followed = run.output.substr(run.output.rfind("> screen"));
  EXPECT_NE(
      followed.find("Item 0.0 (selected)\n              Image (unnamed 80x80)\n              Label \"All\""),
      std::string::npos)
      << followed;
  EXPECT_NE(followed.find("TextField [searchQueryBar] placeholder \" Search across Kelo...\""),
            std::string::npos)
      << followed;
  EXPECT_NE(followed.find("View [searchServiceChip]"), std::string::npos) << followed;
  EXPECT_EQ(followed.find("searchsdk-filter"), std::string::npos) << "All has no filters: " << followed;
  // The contacts downloaded after the services show too.
  EXPECT_NE(followed.find("Row 1.2\n          Image searchsdk-nouser-image\n          Label \"Kavya Iyer\""),
            std::string::npos)
      << followed;
  EXPECT_EQ(followed.find("Data sync failed"), std::string::npos) << followed;
}

INSTANTIATE_TEST_SUITE_P(SearchDemo, QueryScreenServiceDataTest,
                         ::testing::Values(ServiceDataRoad{"Retry", "tap RETRY\nwait\n"},
                                           ServiceDataRoad{"OpenedAgain",
                                                           "tap searchBackButton\nwait\ntap Search\nwait\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A search without services asks nobody and never says "No results found": it says the services did
// not come, with Retry, which brings them, builds the tabs and searches.
TEST_F(SearchDemoFirstSignInTest, ASearchWithoutServicesAsksNobodyAndSaysWhyWithRetryThatBringsTheTabs) {
  std::optional<std::size_t> searchedBeforeRetry;
  alsoAfterEachStep([this, &searchedBeforeRetry](const std::string& step) {
    if (step == "return") searchedBeforeRetry = searches().size();
  });
  const auto run = runRoad(std::string(kSearchDemoWithoutServiceData) +
                           "type searchQueryBar \"report\"\nreturn\nwait\nscreen\ntap Retry\nwait\nscreen\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto unsearched = between(run.output, "return", "tap Retry");
  EXPECT_EQ(unsearched.find("No results found"), std::string::npos) << unsearched;
  EXPECT_NE(unsearched.find("Label \"Data sync failed\"\n      Button \"Retry\""), std::string::npos)
      << unsearched;
  EXPECT_EQ(searchedBeforeRetry, 0U) << "the search server was never asked";
  const auto searched = run.output.substr(run.output.rfind("> screen"));
  EXPECT_NE(searched.find("Item 0.0 (selected)\n          Label \"All\""), std::string::npos) << searched;
  EXPECT_NE(searched.find("Row 0.0\n            Image"), std::string::npos) << searched;
  EXPECT_EQ(searched.find("Data sync failed"), std::string::npos) << searched;
  const auto asked = searches();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front().at("query"), "report");
}

// A stored order of one entry whose download fails leaves nothing to search: the All tab shows no
// placeholders for ever but says why, and the settings' Data sync, which brings the services back,
// gives the results their tabs and rows.
TEST_F(SearchDemoTest, AnOrderOfOneEntryWhoseDownloadFailedSaysSoUntilTheSyncBringsTheTabs) {
  alsoAfterEachStep([](const std::string& step) {
    if (step == "search-server widget-data fail 500")
      searchkit::UserPrefManager::setOrderedServiceListForUser({"all"}, 1001);
  });
  const auto run =
      runRoad("search-server widget-data fail 500\ntap Search\nwait\nscreen\n"
              "type searchQueryBar \"report\"\nreturn\nwait\nscreen\n"
              "tap searchsdk-more\nalert \"Search Settings\"\nwait\nrow \"Data\"\nalert Sync\nwait\n"
              "back\nwait\nscreen\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto query = between(run.output, "screen", "type");
  EXPECT_NE(query.find(kSearchDemoDataFailedSnackbar), std::string::npos) << query;
  const auto results = between(run.output, "return", "tap searchsdk-more");
  EXPECT_NE(results.find("Label \"Data sync failed\"\n      Button \"Retry\""), std::string::npos) << results;
  EXPECT_EQ(results.find("Header"), std::string::npos) << "no placeholders: " << results;
  const auto synced = run.output.substr(run.output.rfind("> screen"));
  EXPECT_NE(synced.find("Item 0.6\n          Label \"Lorra\""), std::string::npos) << synced;
  EXPECT_NE(synced.find("Row 0.0\n            Image"), std::string::npos) << synced;
  EXPECT_EQ(synced.find("Data sync failed"), std::string::npos) << synced;
}

// Under a full section "Show more" takes a finger: the contacts grow from three rows to eight.
TEST_F(SearchDemoTest, ShowMoreUnderTheContactsShowsMoreOfThem) {
  const auto script = device.path() / "show-more.keyvant";
  std::ofstream(script) << kSearchDemoQueryScreen << "tap \"Show more\"\nwait\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto before =
      between(run.output.substr(run.output.rfind("> tap Search")), "wait", "tap \"Show more\"");
  EXPECT_NE(before.find("Row 1.2\n          Image searchsdk-nouser-image\n          Label \"Kavya Iyer\""),
            std::string::npos)
      << before;
  EXPECT_EQ(before.find("Row 1.3"), std::string::npos) << before;
  const auto grown = between(run.output, "tap \"Show more\"", "wait");
  EXPECT_NE(grown.find("Row 1.7\n          Image searchsdk-nouser-image\n          Label \"Karthik Iyer\""),
            std::string::npos)
      << grown;
  EXPECT_EQ(grown.find("Row 1.8"), std::string::npos) << grown;
}

// Contacts and Recent Searches each end in a "Show more" of one title: the one under the recent
// searches is tapped by the section's header, and only that section grows.
TEST_F(SearchDemoTest, TheRecentSearchesShowMoreIsTappedByItsSectionsHeader) {
  const auto script = device.path() / "show-more-recent.keyvant";
  std::ofstream road(script);
  for (const auto* query : {"report", "budget", "invoice", "payroll"})
    road << "tap Search\nwait\ntype searchQueryBar \"" << query
         << "\"\nreturn\nwait\ntap searchsdk-back\nwait\n";
  road << "tap Search\nwait\ntap \"Show more\" in \"Recent Searches\"\nwait\n";
  road.close();
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto before =
      between(run.output.substr(run.output.rfind("> tap Search")), "wait", "tap \"Show more\"");
  for (const auto* shown :
       {"Footer\n          Button \"Show more\"\n        Header\n          Label \"Recent Searches\"",
        "Row 2.2\n", "Footer\n          Button \"Show more\"\n        Header\n        Footer\n"})
    EXPECT_NE(before.find(shown), std::string::npos) << shown << "\n" << before;
  EXPECT_EQ(before.find("Row 2.3"), std::string::npos) << before;
  const auto grown = between(run.output, "tap \"Show more\" in", "wait");
  EXPECT_NE(grown.find("Row 2.3\n"), std::string::npos) << grown;
  EXPECT_NE(grown.find("Row 1.2\n"), std::string::npos) << grown;
  EXPECT_EQ(grown.find("Row 1.3"), std::string::npos) << "the contacts keep their three rows\n" << grown;
}

// "@" lists the contacts; a contact's arrow, tapped by hand, takes the "@" out of the bar and
// mentions the contact in the search that follows.
TEST_F(SearchDemoTest, AContactsArrowTappedByHandMentionsTheContactInTheSearch) {
  const auto script = device.path() / "append-contact.keyvant";
  std::ofstream(script)
      << kSearchDemoQueryScreen
      << "type searchQueryBar \"budget @\"\nwait\ntap appendButton in \"Arjun Iyer\"\nwait\n"
         "type searchQueryBar \"report\"\nreturn\nwait\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto listed = between(run.output, "type searchQueryBar \"budget @\"", "tap appendButton");
  EXPECT_NE(
      listed.find(
          "Label \"Arjun Iyer\"\n          Label \"Arjun.Iyer@kelo.test\"\n          Button [appendButton]"),
      std::string::npos)
      << listed;
  const auto appended = between(run.output, "tap appendButton", "type searchQueryBar \"report\"");
  EXPECT_NE(appended.find("TextField [searchQueryBar] \"budget \" (editing)"), std::string::npos) << appended;
  EXPECT_EQ(appended.find("Label \"Contacts\""), std::string::npos) << "no contacts once one is mentioned";
  const auto asked = searches();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().at("query"), "budget report");
  EXPECT_EQ(asked.back().at("men_user_kuid"), "500001") << "Arjun, the second of Asha's contacts";
}

// A tap on the results' bar opens the query screen, whose own bar takes the caret: what is typed
// follows the query there, and return searches it.
TEST_F(SearchDemoTest, TextTypedIntoTheResultsBarGoesToTheQueryBarItOpens) {
  const auto script = device.path() / "results-bar.keyvant";
  std::ofstream(script) << kReportSearched << "type resultSearchBar \" budget\"\nreturn\nwait\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto typed = between(run.output, "type resultSearchBar", "return");
  EXPECT_NE(typed.find("SearchQueryViewController"), std::string::npos) << typed;
  EXPECT_NE(typed.find("TextField [searchQueryBar] \"report budget\" (editing)"), std::string::npos) << typed;
  const auto asked = searches();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().at("query"), "report budget");
}

// A failed search's Retry runs the search once: while it runs the screen shows its placeholder rows
// in the failure's place, with no Retry left to tap again, and then the results.
TEST_F(SearchDemoTest, RetryAfterAFailureSearchesOnceAndShowsThatItRuns) {
  const auto run = runRoad(std::string("search-server fail 500\n") + kReportSearched +
                           "search-server hold\ntap Retry\nsearch-server release\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  EXPECT_NE(between(run.output, "wait", "search-server hold").find("Unable to process request"), std::string::npos)
      << run.output;
  const auto retried = between(run.output, "tap Retry", "search-server release");
  EXPECT_EQ(retried.find("Unable to process request"), std::string::npos) << retried;
  EXPECT_EQ(retried.find("Button \"Retry\""), std::string::npos) << retried;
  EXPECT_NE(retried.find("Row 0.0"), std::string::npos) << "the placeholder rows\n" << retried;
  // The one that failed, then the Retry's, once, and the batches that follow it.
  const auto asked = searches();
  ASSERT_GE(asked.size(), 2u) << run.output;
  EXPECT_EQ(std::count(asked.begin() + 1, asked.end(), asked[1]), 1) << run.output;
  EXPECT_EQ(asked[1].at("query"), "report");
  const auto results = lastStep(run.output, "wait");
  EXPECT_NE(results.find("(marked \"report\")"), std::string::npos) << results;
}

// A query corrected in the results bar while the search of the first one is held goes out at once;
// the held reply, an earlier query's, blocks nothing once it comes: the All tab shows the corrected
// query's rows.
TEST_F(SearchDemoTest, ACorrectedQueryIsSearchedWhileTheFirstOnesReplyIsHeld) {
  const auto run = runRoad(
      "tap Search\nwait\nsearch-server hold\ntype searchQueryBar \"zebra\"\nreturn\n"
      "type resultSearchBar \" report\"\nreturn\nsearch-server release\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto asked = searches();
  const auto corrected = std::ranges::count_if(asked, [](const auto& search) {
    const auto services = search.find("services_list");
    return search.at("query") == "zebra report" && services != search.end() &&
           services->second.find(',') != std::string::npos;
  });
  EXPECT_GE(corrected, 1) << "the All tab's search of the corrected query";
  const auto shown = lastStep(run.output, "wait");
  EXPECT_NE(shown.find("(marked \"report\")"), std::string::npos) << shown;
}

// Opened after a search was saved, the query screen titles each of its four sections.
TEST_F(SearchDemoTest, TheQueryScreenShowsTheTitleOfEachSection) {
  const auto script = device.path() / "section-titles.keyvant";
  std::ofstream(script) << kReportSearched
                        << "tap searchsdk-more\nalert \"Save Search\"\n"
                           "type \" Enter a name to save this search\" \"Reports\"\nalert Save\nwait\n"
                           "tap searchsdk-back\nwait\ntap Search\nwait\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto opened = run.output.substr(run.output.rfind("> tap Search"));
  std::size_t at = 0;
  for (const auto* title : {"Label \"Applications\"", "Label \"Contacts\"", "Label \"Recent Searches\"",
                            "Label \" Saved Searches\""}) {
    const auto found = opened.find(title, at);
    EXPECT_NE(found, std::string::npos) << title << " after the one before\n" << opened;
    if (found != std::string::npos) at = found;
  }
}

// Asha keeps more searches than the two managers list: each says, under its last row, how many it
// keeps past the newest 200 it lists; a search typed there at the list's foot shows its matches
// rather than a blank table past their end.
TEST_F(SearchDemoTest, TheSearchManagersSayWhatTheyKeepPastTheirListAndFilterFromTheirFoot) {
  constexpr std::int64_t kAsha = 1001;
  constexpr int kOlder = 230;
  alsoAfterEachStep([](const std::string& step) {
    if (step != "screen") return;
    auto& store = *searchkit::KeloSearchKit::sharedInstance()->coreDataStack()->context();
    for (int made = 0; made < kOlder + 3; ++made) {
      const auto name = (made < kOlder ? "old search " : "budget ") + std::to_string(made);
      const std::int64_t at = 1'700'000'000'000 + made * 60'000;
      searchkit::SearchHistory::make(-1, std::nullopt, 0, name, "all", at, kAsha, store);
      searchkit::SavedSearches::make(name, "all", R"({"query":"budget","filters":[]})", at, kAsha, store,
                                     std::nullopt);
    }
    EXPECT_FALSE(store.save());
  });
  const auto run = runRoad(std::string("screen\n") + kReportSearched +
                           "tap searchsdk-more\nalert \"Search Settings\"\nwait\n"
                           "row \" Recent Searches\"\nwait\nscroll-to-end\ntype searchField budget\nwait\n"
                           "tap Cancel\ntap Back\nwait\n"
                           "row \"Saved Searches\"\nwait\nscroll-to-end\ntype searchField budget\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  // Beside the seeded ones, the search of "report" is kept among the recent ones.
  const auto recentEnd = between(run.output, "scroll-to-end", "type searchField");
  EXPECT_NE(recentEnd.find("Label \"The newest 200 of 234 recent searches are listed.\""), std::string::npos)
      << recentEnd;
  const auto recentTyped = between(run.output, "type searchField budget", "tap Cancel");
  const auto savedRoad = run.output.substr(run.output.find("> row \"Saved Searches\""));
  const auto savedEnd = between(savedRoad, "scroll-to-end", "type searchField");
  EXPECT_NE(savedEnd.find("Label \"The newest 200 of 233 saved searches are listed.\""), std::string::npos)
      << savedEnd;
  const auto savedTyped = lastStep(run.output, "wait");
  for (const auto& [name, typed] : {std::pair{"recent", recentTyped}, std::pair{"saved", savedTyped}}) {
    for (const auto* match : {"budget 230", "budget 231", "budget 232"}) {
      EXPECT_NE(typed.find(std::string("Label \"") + match + "\""), std::string::npos) << name << "\n"
                                                                                       << typed;
    }
    EXPECT_EQ(typed.find("The newest 200"), std::string::npos) << name << ": three of three are listed\n"
                                                               << typed;
  }
}

// The results road of "report", which every sample record's title holds, and of "zebra", which
// none does.
void SearchDemoFixture::expectResultsRoad(const Run& run) {
  const auto road = run.output.substr(run.output.find("> type searchQueryBar \"report\""));
  // The All tab first, then a tab per service of Asha's list, in her order.
  const auto opened = between(road, "return", "wait");
  EXPECT_NE(opened.find("      Collection\n"
                        "        Item 0.0 (selected)\n          Label \"All\"\n"
                        "        Item 0.1\n          Label \"Quillo\"\n"
                        "        Item 0.2\n          Label \"Rolla\"\n"
                        "        Item 0.3\n          Label \"Tribo\"\n"
                        "        Item 0.4\n          Label \"Helpa\"\n"
                        "        Item 0.5\n          Label \"Salix\"\n"
                        "        Item 0.6\n          Label \"Lorra\"\n"
                        "      TableViewController\n"),
            std::string::npos)
      << opened;
  // Each service's section under its header with its account; Quillo's three first mails, not its
  // fourth, which its own tab shows.
  EXPECT_NE(opened.find("Label \"Quillo\"\n            Label \"  (Chitra.Horvat@example.test)  \""), std::string::npos) << opened;
  EXPECT_NE(opened.find("Label \"Tribo\"\n            Label \"  (audit & meeting & widget)  \""), std::string::npos) << opened;
  for (const auto* mail : {"Elena.Adams@example.test", "Luis.Garcia@example.test", "Keiko.Kowalski@example.test"}) {
    EXPECT_NE(opened.find(mail), std::string::npos) << mail;
  }
  constexpr const char* kFourthMail = "Label \"Dmitri.Kowalski@example.test\"";
  const auto allTab = between(road, "return", "swipe left");
  EXPECT_EQ(allTab.find(kFourthMail), std::string::npos) << "at most three rows a service on the All tab";
  const auto quilloTab = between(road, "swipe left", "swipe left");
  EXPECT_NE(quilloTab.find(kFourthMail), std::string::npos) << quilloTab;
  // Swiped to, the tab is the strip's selected one.
  EXPECT_NE(quilloTab.find("Item 0.0\n          Label \"All\"\n        Item 0.1 (selected)\n          Label \"Quillo\""),
            std::string::npos)
      << quilloTab;
  // At its end the All tab shows the next three services too.
  const auto allEnd = between(road, "scroll-to-end", "swipe left");
  EXPECT_NE(allEnd.find("Label \"Salix\"\n            Button \"View All\""), std::string::npos) << allEnd;
  EXPECT_NE(allEnd.find("Label \"Lorra\"\n            Label \"  (weekly widget)  \""), std::string::npos) << allEnd;
  EXPECT_NE(allEnd.find("report.pdf\" (marked \"report\")"), std::string::npos) << allEnd;

  // Tribo's end, after its third page.
  const auto triboEnd = between(road.substr(road.find("> scroll-to-end", road.find("> swipe left"))), "scroll-to-end",
                                "search-server");
  EXPECT_NE(triboEnd.find("--- End of Search Results ---"), std::string::npos) << triboEnd;
  // Failed when pulled, back with Retry.
  constexpr const char* kFailure = "Label \"Unable to process request. Please try again later.\"\n          Button \"Retry\"";
  const auto pulled = between(road, "pull-to-refresh", "wait");
  EXPECT_NE(pulled.find(kFailure), std::string::npos) << pulled;
  const auto retried = between(road, "tap Retry", "swipe left");
  EXPECT_EQ(retried.find("Unable to process request"), std::string::npos) << retried;
  EXPECT_NE(retried.find("Label \"report survey audit audit campaign support customer draft customer\" (marked \"report\")"),
            std::string::npos)
      << retried;
  // Helpa: a section under each portal's header, the first set's two and, asked by the last
  // header, the next set's; a portal's View All shows its rows alone (the log below holds no
  // search for it).
  const auto helpa = between(road.substr(road.find("> swipe left", road.find("> tap Retry"))), "swipe left", "tap");
  const std::string portalHeaders[] = {"Header\n            Label \"widget plan\"\n            Button \"View All\"\n",
                                       "Header\n            Label \"widget travel\"\n            Button \"View All\"\n",
                                       "Header\n            Label \"Field service\"\n            Button \"View All\"\n"};
  EXPECT_LT(helpa.find(portalHeaders[0]), helpa.find(portalHeaders[1])) << helpa;
  EXPECT_NE(helpa.find(portalHeaders[2], helpa.find(portalHeaders[1])),
            std::string::npos)
      << helpa;
  const auto portal = between(road, "tap \"View All\"", "wait");
  // The header names the chosen portal over its rows.
  EXPECT_NE(portal.find("Button \"All Portals\"\n            Label \">\"\n            Button \"widget plan\"\n"),
            std::string::npos)
      << portal;
  EXPECT_NE(portal.find("Label \"Elena Horvat\""), std::string::npos) << portal;
  EXPECT_EQ(portal.find("Button \"View All\""), std::string::npos) << portal;
  // The portal's sort sheet, the stored Relevance checked; Time searches the portal again.
  EXPECT_NE(between(road, "tap sortByButton", "alert")
                .find("ActionSheet \"Sort By\"\n  Action \" Relevance\" (checked)\n  Action \" Time\"\n"
                      "  Action \"Cancel\" (cancel)\n"),
            std::string::npos)
      << between(road, "tap sortByButton", "alert");
  // The portal chooser: all portals, then the portals in their order with the shown one checked,
  // cancel last; all portals shows each portal's header again.
  const auto chooser = between(road, "tap \"widget plan\"", "alert");
  EXPECT_NE(chooser.find("ActionSheet \"Filter By Portal\"\n  Action \"  All Portals\"\n"
                         "  Action \"  widget plan\" (checked)\n  Action \"  widget travel\"\n"
                         "  Action \"  Field service\"\n  Action \"Cancel\" (cancel)\n"),
            std::string::npos)
      << chooser;
  const auto allPortals = between(road.substr(road.find("> alert \"  All Portals\"")), "wait", "tap searchsdk-back");
  EXPECT_NE(allPortals.find("Label \"widget plan\"\n            Button \"View All\"\n"), std::string::npos) << allPortals;
  // Nothing matches "zebra": the picture and the message.
  EXPECT_NE(between(road, "type searchQueryBar \"zebra\"")
                .find("TableViewController\n        Table\n          Image searchsdk-no-results\n          Label \"No results found\""),
            std::string::npos);

  // The search server's log: each search's query, services and mention, in order. Every request is
  // the plain search; the All tab asks three services at a time, Helpa's last header its second set
  // once the tab shows (a tab not turned to asks nothing), and a service tab its own service.
  // Leaving by the results' own back reloads every tab, and the tab showing asks again for what the
  // cleared state no longer holds.
  struct Asked {
    const char* query;
    const char* services;
    const char* mention;
  };
  const std::vector<Asked> expected = {
      {"quarterly report", "quillos,personalContacts,tribo", ""},
      {"quarterly report", "helpa,salix,lorra", ""},
      {"ra", "quillos,personalContacts,tribo", ""},
      {"ra", "helpa,salix,lorra", ""},
      {"", "quillos", "500000"},
      {"", "quillos", "500000"},
      {"weekly report", "quillos,personalContacts,tribo", ""},
      {"weekly report", "helpa,salix,lorra", ""},
      {"report", "quillos,personalContacts,tribo", ""},
      {"report", "helpa,salix,lorra", ""},
      {"report", "personalContacts", ""},
      {"report", "tribo", ""},
      {"report", "tribo", ""},
      {"report", "tribo", ""},
      {"report", "tribo", ""},
      {"report", "helpa", ""},
      {"report", "helpa", ""},
      {"report", "helpa", ""},
      {"report", "helpa", ""},
      {"report", "helpa", ""},
      {"zebra", "quillos,personalContacts,tribo", ""},
      {"zebra", "helpa,salix,lorra", ""},
  };
  const auto asked = searches();
  const auto value = [](const std::map<std::string, std::string>& search, const char* name) {
    const auto found = search.find(name);
    return found == search.end() ? std::string() : found->second;
  };
  ASSERT_EQ(asked.size(), expected.size());
  for (std::size_t at = 0; at < expected.size(); ++at) {
    EXPECT_EQ(value(asked[at], "query"), expected[at].query) << at;
    EXPECT_EQ(value(asked[at], "services_list"), expected[at].services) << at;
    EXPECT_EQ(value(asked[at], "men_user_kuid"), expected[at].mention) << at;
  }
  // Time sent with the chosen portal; all portals again searches the first set with Helpa's default
  // filters, then its last header the second.
  const auto sorted = nlohmann::json::parse(value(asked[16], "filters"), nullptr, false);
  EXPECT_EQ(sorted.value("sort", ""), "sorttime") << value(asked[16], "filters");
  EXPECT_EQ(sorted.value("portalId", ""), "1000") << value(asked[16], "filters");
  EXPECT_EQ(value(asked[17], "filters"), R"({"sort":"sortrelv"})");
  EXPECT_EQ(value(asked[17], "startSet"), "0");
  EXPECT_EQ(value(asked[18], "startSet"), "1");
  // Tribo pages 25, 25 and 10: the All tab's first page, then from 25 and 50 scrolling; the pull
  // and Retry start again from the top. Helpa's second set starts at set 1.
  const struct {
    std::size_t at;
    const char* start;
    const char* startSet;
    const char* scrolled;
  } pages[] = {{8, "0", "0", "false"}, {15, "", "1", "false"}, {11, "25", "", "true"},
               {12, "50", "", "true"}, {13, "0", "", "false"}, {14, "0", "", "false"}};
  for (const auto& page : pages) {
    EXPECT_EQ(value(asked[page.at], "start"), page.start) << page.at;
    EXPECT_EQ(value(asked[page.at], "startSet"), page.startSet) << page.at;
    EXPECT_EQ(value(asked[page.at], "is_scroll"), page.scrolled) << page.at;
    EXPECT_EQ(value(asked[page.at], "no_of_results"), "25") << page.at;
  }
}

}  // namespace
}  // namespace shelltest
