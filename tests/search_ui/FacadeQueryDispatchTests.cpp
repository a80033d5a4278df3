/*
 * Follows a query from the search screen to the results screen and into the recorded history, and
 * checks which tab and which screens result. Queries reach the kit through static fields of
 * SearchResultsViewModel, which dispatch() fills before it asks for the results screen; the
 * outcome is read from other static fields, the navigation stack and the database file. Recording
 * finishes after the call returns, so the helpers wait for idle before a test reads the file. The
 * last tests cover the download screen that blocks the search, and the query screen's own return
 * and back actions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/search/SearchScript.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStore.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/KeloSearchKitModel.h"
#include "search_ui/DataStore/SearchHistory.h"
#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/OriSearchKitDelegate.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/Suggestions/QueryVCSearchBar.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Views/KSSnackBar.h"
#include "search_ui/WidgetData/WidgetDataDownloader.h"
#include "search_ui/WidgetData/WidgetDataDownloaderVC.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SignedInHost.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using platform::objectstore::FetchRequest;
using platform::objectstore::Predicate;
using searchkit::KeloSearchKit;
using searchkit::SearchResultsViewModel;
using searchkit::UserPrefManager;

// The signed-in account; the second one only owns rows that must be left alone.
constexpr std::int64_t kAccount = 1001;
constexpr std::int64_t kOtherAccount = 2002;

// How many screens of the kind the navigation holds.
template <class Screen>
std::size_t onTheStack(const ui::NavigationController& navigation) {
  // Matches by dynamic type, so a screen of a derived class would count as well.
  const auto& stack = navigation.viewControllers();
  return static_cast<std::size_t>(std::count_if(stack.begin(), stack.end(), [](const auto& screen) {
    return std::dynamic_pointer_cast<Screen>(screen) != nullptr;
  }));
}

class FacadeQueryDispatchTest : public SearchKitFixture {
 protected:
  // The download is marked as completed so that opening the search does not put the download
  // screen over the query screen; a test that wants that screen removes the mark again. The final
  // drain runs what start-up queued, before the test body begins.
  FacadeQueryDispatchTest() {
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<SignedInAdapter>(std::to_string(kAccount)));
    kit->initialize(config, searchkit::SearchKitBuildType::unspecified);
    UserPrefManager::setWidgetDataDownloadCompleted(kAccount);
    kit->setOriSearchDelegate(delegate);
    drainMain();
  }

  // The recent searches in the file, as another reader of it sees them.
  std::vector<platform::objectstore::PersistentStore::Row> historyInTheFile() const {
    // Opens the store anew from its file instead of asking the kit's context, so objects that were
    // made but not saved do not appear.
    const auto store = platform::objectstore::PersistentStore::open(kit->coreDataStack()->dbURL(),
                                                                    searchkit::keloSearchKitModel().value());
    return store->rows(searchkit::SearchHistory::kEntityName).value();
  }
  std::size_t historyOf(std::int64_t account) const {
    const auto rows = historyInTheFile();
    return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [account](const auto& row) {
      return row.values.at("account_kuid") == platform::objectstore::Value(account);
    }));
  }
  // Rows saved straight into the file, `count` of them, stamped 1, 2, 3...
  void seedHistory(std::int64_t account, std::size_t count) {
    // Goes through the kit's own context, with rising timestamps, so "old 1" is the oldest row of
    // its account. The rows carry no mention, written as -1 with no name.
    const auto& context = kit->coreDataStack()->context();
    for (std::size_t index = 1; index <= count; ++index) {
      searchkit::SearchHistory::make(-1, std::nullopt, 0, "old " + std::to_string(index), "all",
                                     static_cast<std::int64_t>(index), account, *context);
    }
    // save() answers with an error when it fails, hence the false expectation. A failing ASSERT
    // leaves only this helper, not the test that called it.
    ASSERT_FALSE(context->save());
  }
  void open() { kit->openSearchUI(host, nullptr); }
  // Stands in for the query screen: sets the four static fields that describe the query, then asks
  // for the results. All four are written each time, because static values would otherwise carry a
  // mention over from an earlier dispatch. Without a mention the id is -1 and the name is empty.
  void dispatch(const std::string& query, std::optional<std::int64_t> mention = std::nullopt) {
    SearchResultsViewModel::QueryVC::suggestionPageSearchText = query;
    SearchResultsViewModel::QueryVC::isAtMensionSelected = mention.has_value();
    SearchResultsViewModel::QueryVC::suggestionKUID = mention.value_or(-1);
    SearchResultsViewModel::QueryVC::suggestionContactName = mention ? "Mira Shah" : "";
    kit->presentResultVC(false);
    // The history row is written later than the call, so the file may be read only after this
    // wait.
    waitUntilIdle();
  }

  std::shared_ptr<KeloSearchKit> kit = KeloSearchKit::sharedInstance();
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  std::shared_ptr<ui::ViewController> host = std::make_shared<ui::ViewController>();
  // Makes the host the root, so a stack without search screens holds just the host.
  std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::withRootViewController(host);
};

// What a typed query becomes: the results screen's text, and the recorded one.

struct CleaningCase {
  // One query and its outcome. `trimmed` is compared only when the results screen is pushed, and
  // an empty `recorded` means that no history row may exist; a query can be pushed and still not
  // be recorded.
  const char* name;
  std::string typed;
  std::optional<std::int64_t> mention;
  bool pushed;
  std::string trimmed;
  std::optional<std::string> recorded;
};

// A key window, so that a refused query's snackbar has somewhere to show.
class FacadeQueryCleaningTable : public FacadeQueryDispatchTest,
                                 public ::testing::WithParamInterface<CleaningCase> {
 protected:
  // The window is made key before a test runs, since the message of a refused query is looked up
  // as a shown bar.
  FacadeQueryCleaningTable() {
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    // The account's services are known: no download is asked for, whose failure would be said in a
    // snackbar of its own.
    UserPrefManager::setOrderedServiceListForUser({"all", "jabbro"}, kAccount);
  }
  // The order matters: pending work is finished first, because a bar shown after the reset would
  // remain for the next test. The application is reset last, while this window still exists.
  ~FacadeQueryCleaningTable() override {
    waitUntilIdle();
    searchkit::KSSnackBar::reset();
    ui::Application::shared().reset();
  }

  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 375, 812});
};

TEST_P(FacadeQueryCleaningTable, TrimsForTheScreenAndSingleSpacesForTheRecord) {
  const auto& row = GetParam();
  open();
  // The counter is static and may already be above zero, so the test compares the difference.
  const auto dispatchesBefore = SearchResultsViewModel::searchDispatchCount;
  dispatch(row.typed, row.mention);
  EXPECT_EQ(onTheStack<searchkit::SearchResultsViewController>(*navigation), row.pushed ? 1U : 0U);
  // Replies to the searches of an earlier dispatch are told apart by this count.
  EXPECT_EQ(SearchResultsViewModel::searchDispatchCount - dispatchesBefore, row.pushed ? 1U : 0U);
  const auto rows = historyInTheFile();
  // The fixture starts with no history, so the row count is exactly what this one dispatch
  // recorded.
  ASSERT_EQ(rows.size(), row.recorded ? 1U : 0U);
  // A refused query is told to the user and leaves no screen, no row and no new dispatch count.
  if (!row.pushed) {
    const auto bar = searchkit::KSSnackBar::PreviousInst();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->messageLabel()->text(), "Please enter a query to search");
    return;
  }
  // Three forms of the text exist side by side: the typed one untouched, the trimmed one for the
  // results screen, and the single-spaced one in the record.
  EXPECT_EQ(SearchResultsViewModel::ResultVC::trimmedSearchQuery, row.trimmed);
  EXPECT_EQ(SearchResultsViewModel::ResultVC::searchText, row.typed);
  EXPECT_EQ(SearchResultsViewModel::ResultVC::isContactSearch, row.mention.has_value());
  if (!row.recorded) return;
  const auto& values = rows.front().values;
  EXPECT_EQ(values.at("search_query"), platform::objectstore::Value(*row.recorded));
  EXPECT_EQ(values.at("account_kuid"), platform::objectstore::Value(kAccount));
  // A search without a mention is stored with -1 and an empty name, not with missing values.
  EXPECT_EQ(values.at("mention_kuid"), platform::objectstore::Value(row.mention.value_or(-1)));
  EXPECT_EQ(values.at("mention_contact_name"), platform::objectstore::Value(std::string(row.mention ? "Mira Shah" : "")));
  EXPECT_EQ(values.at("timestamp"), platform::objectstore::Value(clock->nowMilliseconds()));
  EXPECT_EQ(values.at("result_count"), platform::objectstore::Value(std::int64_t{0}));
}

// For "  two   words  " the ends are cut to give "two   words", and the record then squeezes the
// three inner spaces to one. Only runs of spaces shrink: in "a\t\tb  \n c" both tabs and the line
// break stay, and just the two spaces before the break become one. Blank text is refused on its
// own, but with mention 3003 it is pushed, without being recorded.
INSTANTIATE_TEST_SUITE_P(
    FacadeDispatch, FacadeQueryCleaningTable,
    ::testing::Values(CleaningCase{"Spaces", "  two   words  ", std::nullopt, true, "two   words", "two words"},
                      CleaningCase{"TabsAndLineBreaksInsideStay", "a\t\tb  \n c", std::nullopt, true, "a\t\tb  \n c",
                                   "a\t\tb \n c"},
                      CleaningCase{"WithAMention", " report ", 3003, true, "report", "report"},
                      CleaningCase{"SpacesOnly", "   ", std::nullopt, false, "", std::nullopt},
                      CleaningCase{"MentionOnly", "  ", 3003, true, "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacadeQueryDispatchTest, TheRecordNamesTheSelectedTabsServiceAndNoneForATabOutsideTheList) {
  UserPrefManager::setOrderedServiceListForUser({"all", "quillos", "helpa"}, kAccount);
  // The list has three entries, so 0 and 2 are inside it, 3 is the first index past its end, and
  // 40 and -1 are far outside. An index outside the list must give an empty service name and still
  // record the search.
  const struct {
    std::int64_t index;
    const char* recorded;
  } cases[] = {{0, "all"}, {2, "helpa"}, {3, ""}, {40, ""}, {-1, ""}};
  for (const auto& c : cases) {
    // Set directly and without open(), because opening the search chooses a tab itself and would
    // overwrite it.
    SearchResultsViewModel::selectedServiceIndex = c.index;
    dispatch("budget");
    const auto rows = historyInTheFile();
    ASSERT_FALSE(rows.empty());
    // The rows add up over the loop, so the one of the latest dispatch is the last.
    EXPECT_EQ(rows.back().values.at("search_type"), platform::objectstore::Value(std::string(c.recorded)))
        << "tab " << c.index;
  }
}

// The limit is 5000 rows per account: 5000 seeded plus 1 recorded makes 5001, so one goes. The
// other account's 3 rows show that the count and the deletion both look at the account.
TEST_F(FacadeQueryDispatchTest, TheRecordOfTheFiveThousandAndFirstSearchPrunesTheOldest) {
  seedHistory(kAccount, 5000);
  seedHistory(kOtherAccount, 3);
  open();
  dispatch("newest");
  EXPECT_EQ(historyOf(kAccount), 5000U);
  EXPECT_EQ(historyOf(kOtherAccount), 3U) << "other accounts untouched";
  const auto rows = historyInTheFile();
  // Both values are compared, since the other account also has a row named "old 1" that must stay.
  EXPECT_FALSE(std::any_of(rows.begin(), rows.end(), [](const auto& row) {
    return row.values.at("search_query") == platform::objectstore::Value(std::string("old 1")) &&
           row.values.at("account_kuid") == platform::objectstore::Value(kAccount);
  })) << "the oldest went";
}

// 5150 seeded plus 1 recorded is 5151, which is 151 over the limit of 5000. One dispatch removes
// only 100 of these, leaving 5051; the remaining 51 are still there when the test reads the file.
TEST_F(FacadeQueryDispatchTest, AtMostAHundredRowsGoPerDispatch) {
  seedHistory(kAccount, 5150);
  open();
  dispatch("newest");
  EXPECT_EQ(historyOf(kAccount), 5051U);
}

// The tab of a service among the user's ordered services.

struct TabRuleCase {
  // `ordered` tells a list that was never stored (nullopt) from one stored empty; both have to
  // open tab 0.
  const char* name;
  std::optional<std::vector<std::string>> ordered;
  std::string service;
  std::int64_t tab;
};

class FacadeTabRuleTable : public FacadeQueryDispatchTest, public ::testing::WithParamInterface<TabRuleCase> {};

TEST_P(FacadeTabRuleTable, OpensTheServicesTabOrTheLast) {
  const auto& row = GetParam();
  // Preferences are written before open(), which is the step that turns the default service into a
  // tab index.
  if (row.ordered) UserPrefManager::setOrderedServiceListForUser(*row.ordered, kAccount);
  UserPrefManager::setDefaultServiceForUser(row.service, kAccount);
  open();
  EXPECT_EQ(SearchResultsViewModel::selectedServiceIndex, row.tab);
}

using TabServices = std::vector<std::string>;

// "jabbro" is third of three, so its index is 2. "salix" is not among the two listed services, so
// the last tab, 2 - 1 = 1, is taken; with no entries the same rule would give -1, which is why
// those rows pin the result to 0.
INSTANTIATE_TEST_SUITE_P(FacadeDispatch, FacadeTabRuleTable,
                         ::testing::Values(TabRuleCase{"NoList", std::nullopt, "quillos", 0},
                                           TabRuleCase{"EmptyList", TabServices{}, "quillos", 0},
                                           TabRuleCase{"Listed", TabServices{"all", "quillos", "jabbro"}, "jabbro", 2},
                                           TabRuleCase{"DefaultMissingFromTheList", TabServices{"quillos", "jabbro"},
                                                       "salix", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacadeQueryDispatchTest, ScreensAreTakenFromTheStackNeverDoubled) {
  open();
  dispatch("first");
  // The results screen is on the stack at this point. Opening again has to reuse the query screen
  // already below it, and the second dispatch must end with a single results screen on top.
  open();
  dispatch("second");
  EXPECT_EQ(onTheStack<searchkit::SearchQueryViewController>(*navigation), 1U);
  EXPECT_EQ(onTheStack<searchkit::SearchResultsViewController>(*navigation), 1U);
  EXPECT_EQ(navigation->topViewController(), kit->searchViewController());
  // Reusing the screens does not merge the searches: each dispatch leaves its own row.
  EXPECT_EQ(historyOf(kAccount), 2U);
}

TEST_F(FacadeQueryDispatchTest, AHostQueryWithAnUnknownServiceAndANonNumericMention) {
  UserPrefManager::setOrderedServiceListForUser({"all", "quillos"}, kAccount);
  // "salix" is not in the stored list, so the search falls back to "all". The mention
  // "not-a-number" gives the id -1, yet the search still counts as a contact search, so
  // isContactSearch must not be derived from the id alone.
  kit->openResultVCWith("budget", std::string("salix"), host, std::string("not-a-number"), std::string("Ravi"));
  waitUntilIdle();
  EXPECT_EQ(SearchResultsViewModel::selectedServiceName, "all");
  EXPECT_TRUE(SearchResultsViewModel::ResultVC::isContactSearch);
  EXPECT_EQ(SearchResultsViewModel::ResultVC::KUID, -1);
  EXPECT_EQ(historyOf(kAccount), 1U);
  EXPECT_TRUE(kit->evaluateService(std::string("quillos")));
  EXPECT_FALSE(kit->evaluateService(std::nullopt));
}

TEST_F(FacadeQueryDispatchTest, ARecentSearchReopensWithItsMentionInTheDefaultService) {
  UserPrefManager::setOrderedServiceListForUser({"all", "jabbro"}, kAccount);
  const auto& context = kit->coreDataStack()->context();
  // The row was recorded under "jabbro", although that service is in the list, the search reopens
  // in "all": the recorded service is not used to pick the tab, while the query, the contact's id
  // and the name are taken from the row.
  const auto row = searchkit::SearchHistory::make(3003, std::string("Mira Shah"), 0, "standup", "jabbro", 1, kAccount,
                                                  *context);
  kit->openResultVCUIfor(*row, host, nullptr, nullptr);
  waitUntilIdle();
  EXPECT_EQ(SearchResultsViewModel::selectedServiceName, "all");
  EXPECT_EQ(SearchResultsViewModel::ResultVC::KUID, 3003);
  EXPECT_EQ(SearchResultsViewModel::ResultVC::contactName, "Mira Shah");
  EXPECT_EQ(SearchResultsViewModel::ResultVC::searchText, "standup");
  EXPECT_EQ(onTheStack<searchkit::SearchResultsViewController>(*navigation), 1U);
}

// Against the local search server, which keeps the widget data until the test lets it go, so that
// the download is seen under way and then seen to end.
class FacadeWidgetDownloadTest : public KitStoreFixture {
 protected:
  // Taken after the base fixture has been built, since base classes are constructed before
  // members.
  std::shared_ptr<KeloSearchKit> kit = KeloSearchKit::sharedInstance();
  std::shared_ptr<ui::ViewController> host = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> navigation =
      ui::NavigationController::withRootViewController(host);
};

TEST_F(FacadeWidgetDownloadTest, VoiceSearchHoldsTheUserOnTheDownloadScreenWhenNoDataIsThere) {
  auto& held = kelo.searchService().widgetDataScript();
  // The hold must be in place before the search opens, or the reply could pass before the test has
  // looked at the running download.
  held.holdNext();
  // Makes a download due whatever the sync status of the user says.
  KeloSearchKit::setForceWidgetSync();
  kit->openVoiceSearchUI(host, nullptr);
  EXPECT_EQ(onTheStack<searchkit::WidgetDataDownloaderVC>(*navigation), 0U) << "queued, not inline";
  // Waits until the server has the request in hand. From here the download cannot end by itself,
  // so the screen and the progress flag can be checked without a race.
  ASSERT_TRUE(pumpUntil([&] { return held.heldCount() == 1; }));
  EXPECT_EQ(onTheStack<searchkit::WidgetDataDownloaderVC>(*navigation), 1U);
  EXPECT_TRUE(KeloSearchKit::isWidgetDataSyncInProgress());

  // Lets the reply go. The test then waits for one counted end before it expects the progress flag
  // to be cleared and the user's data to be marked as completed.
  ASSERT_TRUE(held.releaseHeld());
  ASSERT_TRUE(pumpUntil([&] { return widgetEnds == 1; }));
  EXPECT_FALSE(KeloSearchKit::isWidgetDataSyncInProgress());
  EXPECT_TRUE(UserPrefManager::isWidgetDataDownloadCompleted(kUser));
}

// Opened before the user's widget data has arrived, the search shows the download screen over the
// query screen it pushed on the same turn: no bar and no way back while it blocks; once the download
// ends the query screen is on top with its bar and takes what is typed.
TEST_F(FacadeQueryDispatchTest, TheDownloadScreenOverTheQueryScreenCannotBeLeftWhileItBlocks) {
  // Takes back the mark set in the fixture's constructor; with it, open() would show the query
  // screen alone.
  platform::UserDefaults::standard().removeObject(
      UserPrefManager::preferenceKey("IsWidgetDataDownloadCompleted_", kAccount));
  // A download already under way, which the screen waits for.
  searchkit::WidgetDataDownloader::IsWidgetSyncInProgress = true;
  // The screen driver used below works on what is shown, so the navigation needs a key window.
  const auto window = showInKeyWindow(navigation);
  open();
  // The download screen is put up by queued work, so it is on top only after this drain, with the
  // query screen beneath it.
  drainMain();
  ASSERT_TRUE(std::dynamic_pointer_cast<searchkit::WidgetDataDownloaderVC>(navigation->topViewController()));
  EXPECT_EQ(onTheStack<searchkit::SearchQueryViewController>(*navigation), 1U);
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  // The attempt itself has to fail; checking the top screen afterwards also rules out that it was
  // left in spite of the reported failure.
  const auto back = ui::ScreenDriver().goBack();
  EXPECT_FALSE(back.succeeded()) << "the download screen was left";
  ASSERT_TRUE(std::dynamic_pointer_cast<searchkit::WidgetDataDownloaderVC>(navigation->topViewController()));

  // The flag is cleared before the notification is posted, so that whoever hears it finds no
  // download running. In the other order the screen could still see one and stay.
  searchkit::WidgetDataDownloader::IsWidgetSyncInProgress = false;
  platform::NotificationCenter::defaultCenter().post("widgetdatadownloadcomplete");
  drainMain();
  const auto screen = std::dynamic_pointer_cast<searchkit::SearchQueryViewController>(navigation->topViewController());
  ASSERT_TRUE(screen);
  EXPECT_FALSE(navigation->isNavigationBarHidden());
  // Types through the driver and not into the bar directly, so this also shows that the bar can be
  // reached by the user again.
  const auto typed = ui::ScreenDriver().typeText(ui::ViewQuery::identifier("searchQueryBar"), "budget");
  EXPECT_TRUE(typed.succeeded()) << typed.failureReason();
  EXPECT_EQ(screen->searchbar()->text(), "budget");
}

TEST_F(FacadeQueryDispatchTest, TheQueryScreensReturnDispatchesAndItsBackLeaves) {
  UserPrefManager::setOrderedServiceListForUser({"all", "quillos"}, kAccount);
  open();
  const auto screen = std::dynamic_pointer_cast<searchkit::SearchQueryViewController>(navigation->topViewController());
  ASSERT_TRUE(screen);
  // No window shows the screen in this test, so its view is loaded by hand before its bar is read.
  screen->loadViewIfNeeded();
  EXPECT_EQ(screen->searchbar()->placeholder(), " Search across Kelo...");
  // The text is placed in the static field and not in the bar, since the return key dispatches
  // what that field holds.
  SearchResultsViewModel::QueryVC::suggestionPageSearchText = "quarterly report";
  EXPECT_FALSE(screen->shouldReturn(*screen->searchbar())) << "the bar keeps editing";
  waitUntilIdle();
  EXPECT_EQ(historyOf(kAccount), 1U);
  // Removes the results screen that the return pushed, so the query screen is on top when back is
  // pressed; that one press leads to the host and is told to the delegate once.
  navigation->popViewController(false);
  screen->didPressBack();
  EXPECT_EQ(navigation->topViewController(), host);
  EXPECT_EQ(delegate->backPresses, 1);
}

}  // namespace
}  // namespace searchkittest
