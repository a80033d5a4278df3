/*
 * Drives the recent-searches and saved-searches screens the way a person would and checks what
 * each outcome leaves in four places: the table, the store, the search index and the host's event
 * list. A shared fixture fixes the clock, time zone and account, signs a user in and wires one
 * recording host to both listeners. A test then seeds rows and saves the context before opening a
 * screen, since the screens list what the store holds. Queued main-thread work has to be drained
 * before a result is read. Store failures are injected through static fault hooks on the context,
 * which have to be lifted again once the step under test is done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/objectstore/FetchedResultsController.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/searchindex/SearchableIndex.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Nib.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "search_ui/AppViewControllerInfo.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/DataStore/SearchHistory.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitErrorListener.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/Listeners/SearchSettingsActionListener.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/ResultVCUseCases.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Settings/HistoryItemTableViewCell.h"
#include "search_ui/Settings/SavedSearchItemTableViewCell.h"
#include "search_ui/Settings/SavedSearchViewController.h"
#include "search_ui/Settings/SearchHistoryViewController.h"
#include "search_ui/Spotlight/SpotLightUtil.h"
#include "search_ui/ThemeService.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Views/KSSnackBar.h"
#include "tests/search_ui/RecordingErrorListener.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SignedInHost.h"
#include "tests/search_ui/SystemVersion.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using platform::objectstore::ManagedObjectContext;
using searchkit::KeloSearchKit;
using searchkit::SavedSearchViewController;
using searchkit::SearchHistoryViewController;
using State = searchkit::SearchResultsViewModel;

// The signed-in account. The other id owns rows that have to stay out of the lists and survive the
// deletes, so a missing account condition shows up as one row too many or too few.
constexpr std::int64_t kHistoryUser = 1001;
constexpr std::int64_t kOtherHistoryUser = 2002;
// Serves both as the device time zone and as the zone in which the tests' time strings are read,
// so a string such as "2026-07-15 00:00:00" is local midnight for the screens too.
constexpr const char* kZone = "Europe/Berlin";

// What the host hears from both listeners, in one order.
class RecordingHost final : public RecordingErrorListener, public searchkit::SearchSettingsActionListener {
 public:
  // Each override records its own name with parentheses, and the tests compare these strings
  // exactly. A renamed callback therefore needs the same change here and in the expected events.
  void didEnableSearchHighlighting() override { record("didEnableSearchHighlighting()"); }
  void didDisableSearchHighlighting() override { record("didDisableSearchHighlighting()"); }
  void didEnablePullToRefresh() override { record("didEnablePullToRefresh()"); }
  void didDisablePullToRefresh() override { record("didDisablePullToRefresh()"); }
  void didChangeDefaultService() override { record("didChangeDefaultService()"); }
  void didReorderDefaultServiceOrder() override { record("didReorderDefaultServiceOrder()"); }
  void didTapSearchHistoryItem() override { record("didTapSearchHistoryItem()"); }
  void didTapSavedSearchItem() override { record("didTapSavedSearchItem()"); }
  void didDeleteSearchHistoryItem() override { record("didDeleteSearchHistoryItem()"); }
  void didDeleteAllSearchHistory() override { record("didDeleteAllSearchHistory()"); }
  void didDeleteAllSeavedSearches() override { record("didDeleteAllSeavedSearches()"); }
  void didDeleteSavedSearchItem() override { record("didDeleteSavedSearchItem()"); }
  void didSearchHistories() override { record("didSearchHistories()"); }
  void didSearchSavedSearches() override { record("didSearchSavedSearches()"); }
};

using Events = std::vector<std::string>;

// The signed-in user 1001 and another account of the device, on Wednesday 15 July 2026 at 10:30
// in Berlin (summer time), the week beginning on Sunday; the screens open over a host screen.
class HistoryScreensTest : public SearchKitFixture {
 protected:
  // The account id is text so that a derived fixture can sign in with one that is not a number.
  // The members below are initialised before this body runs, so host, appScreen and navigation can
  // be used in it.
  explicit HistoryScreensTest(const std::string& kuid = std::to_string(kHistoryUser)) {
    platform::Locale::setCurrentIdentifier("en_US");
    platform::Locale::setCurrentTimeZone(kZone);
    // 10:30 in Berlin summer time is 08:30 UTC. Today therefore begins at 22:00 UTC of the day
    // before, which sets local day borders apart from UTC ones.
    clock->setMilliseconds(at("2026-07-15 10:30:00"));
    State::reset();
    index.reset();
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<SignedInAdapter>(kuid));
    kit()->initialize(config, searchkit::SearchKitBuildType::unspecified);
    auto listeners = std::make_shared<searchkit::SearchKitEventListeners>();
    listeners->setSearchSettingActionListener(host);
    // The same object hears errors and user actions, so a test can also check which of the two
    // came first.
    listeners->setErrorListener(host);
    kit()->setSearchKitEventListeners(listeners);
    kit()->setRootViewController(appScreen, std::make_shared<searchkit::AppViewControllerInfo>());
    window = showInKeyWindow(navigation);
  }
  // The faults are static and would reach the next test. They are lifted before waiting, so
  // pending work finishes without injected errors, and the shared state and index are emptied
  // after waiting, so late work cannot refill them.
  ~HistoryScreensTest() override {
    ManagedObjectContext::setSaveFault({});
    ManagedObjectContext::setFetchFault({});
    ManagedObjectContext::setBatchDeleteFault({});
    waitUntilIdle();
    State::reset();
    index.reset();
  }

  static std::shared_ptr<KeloSearchKit> kit() { return KeloSearchKit::sharedInstance(); }
  // The kit's own context, so rows seeded here are the ones the screens fetch, and a fault set on
  // the context type meets the screens' saves and fetches.
  static ManagedObjectContext& context() { return *kit()->coreDataStack()->context(); }
  // Turns Berlin wall-clock text into epoch milliseconds. Text that does not parse gives 0, so a
  // mistyped time becomes an entry of 1970 instead of an error.
  static std::int64_t at(const std::string& localTime) {
    return platform::DateFormatter("yyyy-MM-dd HH:mm:ss", "en_US_POSIX", kZone).date(localTime).value_or(0);
  }

  // Adds one search without saving; the caller saves once after the last row. A mention of -1
  // stands for no mentioned person.
  void history(std::int64_t account, const std::string& query, const std::string& time,
               std::int64_t mention = -1, std::optional<std::string> name = std::nullopt) {
    searchkit::SearchHistory::make(mention, std::move(name), 0, query, "all", at(time), account, context());
  }
  std::shared_ptr<searchkit::SavedSearches> saved(std::int64_t account, const std::string& name,
                                                  const std::string& service, const std::string& time) {
    // Each saved search carries the query "budget", so a list filtered by that word shows whether
    // the name or the query was matched.
    const auto state = R"({"query":"budget","mentioned_kuid":-1,"filters":[]})";
    return searchkit::SavedSearches::make(name, service, state, at(time), account, context(), std::nullopt);
  }
  // Seven searches of the user over five months and one of another account.
  void seedRecentSearches() {
    // Lies exactly on the next local midnight: the scope All lists it, while Today, This Week and
    // This Month have to leave it out.
    history(kHistoryUser, "future budget", "2026-07-16 00:00:00");
    history(kHistoryUser, "Budget review", "2026-07-15 09:00:00");
    // The one entry with a mention. Newest first it is third, so the tests reach it as row 2.
    history(kHistoryUser, "lunch", "2026-07-14 12:00:00", 77, "Zoë Ng");
    // Half an hour into Sunday in Berlin but still Saturday 22:30 in UTC, so a week counted from
    // UTC midnight would lose it.
    history(kHistoryUser, "École budget", "2026-07-12 00:30:00");
    // Ten minutes into July in Berlin is 22:10 on 30 June in UTC. The entry belongs to This Month
    // only when the month begins at local midnight.
    history(kHistoryUser, "travel plans", "2026-07-01 00:10:00");
    // One minute before the month begins, so it checks the same border from the other side.
    history(kHistoryUser, "Straße", "2026-06-30 23:59:00");
    // Berlin's clocks jump from 02:00 to 03:00 on this day, so the time is the first moment of
    // summer time.
    history(kHistoryUser, "BUDGET march", "2026-03-29 03:00:00");
    // Matches "budget" and falls on today, so nothing but the account keeps it out of the user's
    // lists.
    history(kOtherHistoryUser, "budget other", "2026-07-15 08:00:00");
    // A failed ASSERT leaves only this helper. The calling test records the failure and goes on.
    ASSERT_FALSE(context().save());
  }

  // Pushes the screen without animation and drains the main queue, so its first list is in place
  // when the test looks at it.
  template <class Screen>
  std::shared_ptr<Screen> open() {
    auto screen = Screen::vcInstanceFromStoryboard();
    // ASSERT works only in functions returning void, so this expects and then returns null;
    // callers check the pointer before relying on it.
    EXPECT_TRUE(screen);
    if (!screen) return nullptr;
    navigation->pushViewController(screen, false);
    drainMain();
    return screen;
  }
  // Sets the bar as a person would leave it and filters once, as each keystroke does.
  static void filter(searchkit::SearchHistoryListScreen& screen, int scope, const std::string& text) {
    // The screen is told to update once by hand. The case tables expect one event for each call,
    // so setting the scope and the text must not start a filtering of their own.
    const auto& bar = screen.searchController()->searchBar();
    bar->setSelectedScopeButtonIndex(scope);
    bar->setText(text);
    screen.updateSearchResults(*screen.searchController());
  }
  // The listed entries' texts, newest first, after the table reloaded.
  std::vector<std::string> listed(searchkit::SearchHistoryListScreen& screen, const std::string& key) {
    // The reload is queued, so the queue is drained before the list is read. The key is the stored
    // attribute to collect, "search_query" or "saved_search_name".
    drainMain();
    std::vector<std::string> texts;
    for (const auto& entry : screen.fetchedResultsController()->fetchedObjects())
      texts.push_back(entry->stringValue(key));
    EXPECT_EQ(screen.tableView()->numberOfRows(0), static_cast<int>(texts.size()))
        << "the table shows the list";
    return texts;
  }
  // The empty state's text, none while the table has no background view.
  static std::optional<std::string> emptyText(searchkit::SearchHistoryListScreen& screen) {
    // Nothing is also returned when the background has no subviews or its first one is not a
    // label. A test that expects no text therefore accepts these cases too.
    const auto background = screen.tableView()->backgroundView();
    if (!background || background->subviews().empty()) return std::nullopt;
    const auto label = std::dynamic_pointer_cast<ui::Label>(background->subviews().front());
    return label ? label->text() : std::nullopt;
  }
  // Any button on the right counts, whatever its title.
  static bool offersClearAll(searchkit::SearchHistoryListScreen& screen) {
    return !screen.navigationItem().rightBarButtonItems().empty();
  }
  // Asks the store directly, past the screen's scope, text and row limit, so a row that is merely
  // hidden can be told from a deleted one. The result is dereferenced at once, so a fetch fault
  // has to be lifted before the call.
  int storedRows(const std::string& entity, std::int64_t account) {
    return static_cast<int>(
        context().fetch({entity, platform::objectstore::Predicate::equal("account_kuid", account)})->size());
  }
  // Confirms the clear-all dialog; its actions are in sentence case only where the app lists a
  // preferred language.
  void clearAll(const std::string& title) {
    // Needs a list with entries, since the button is offered only then. The title passed in also
    // proves which screen's dialog came up.
    ASSERT_TRUE(driver.tap(ui::ViewQuery::title("searchsdk-delete")).succeeded());
    const auto dialog = std::dynamic_pointer_cast<ui::AlertController>(driver.topMostScreen());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), title);
    ASSERT_TRUE(driver.tapAlertAction("Clear").succeeded() || driver.tapAlertAction("CLEAR").succeeded());
    drainMain();
  }
  // A table that was told of a row change not matching its data reports it on the console.
  // Searching the captured lines turns that report into a test failure.
  bool invalidTableUpdate() const {
    const auto lines = consoleLines();
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("Invalid update") != std::string::npos;
    });
  }
  std::vector<std::string> indexed() const {
    std::vector<std::string> ids;
    for (const auto& item : index.items()) ids.push_back(item.uniqueIdentifier);
    // The order of items in the index carries no meaning here, so the ids are sorted. An expected
    // list with several ids has to be sorted as well.
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
  // A reference to the process-wide index, not a fresh one, which is why the fixture empties it
  // before and after each test.
  platform::searchindex::SearchableIndex& index =
      platform::searchindex::SearchableIndex::defaultSearchableIndex();
  std::shared_ptr<ui::ViewController> appScreen = std::make_shared<ui::ViewController>();
  // Built from appScreen, so it has to stay declared after it: members are initialised in the
  // order of their declaration.
  std::shared_ptr<ui::NavigationController> navigation =
      ui::NavigationController::withRootViewController(appScreen);
  std::shared_ptr<ui::Window> window;
  ui::ScreenDriver driver;
};

TEST_F(HistoryScreensTest, ScopeAndTextListTheUsersEntriesNewestFirstFromLocalMidnight) {
  seedRecentSearches();
  const auto screen = open<SearchHistoryViewController>();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->navigationItem().title(), " Recent Searches");
  EXPECT_EQ(screen->searchController()->searchBar()->scopeButtonTitles(),
            (std::vector<std::string>{"All", "Today", "This Week", "This Month"}));
  // The scope is the position in the titles checked above: 0 All, 1 Today, 2 This Week, 3 This
  // Month.
  struct Case {
    int scope;
    std::string text;
    std::vector<std::string> queries;
  };
  // Scope and text both have to match. For scope 3 with "BUD", the month leaves four entries and
  // the text keeps two of them. Matching ignores case beyond ASCII, so "éCOLE" finds "École
  // budget" and "STRASSE" finds "Straße". "travel" fits an entry of 1 July but not Today, and two
  // spaces count as text to look for, not as an empty field, so they list nothing.
  const std::vector<Case> cases = {
      {0,
       "",
       {"future budget", "Budget review", "lunch", "École budget", "travel plans", "Straße", "BUDGET march"}},
      {1, "", {"Budget review"}},
      // The week began on Sunday at midnight, in summer time too.
      {2, "", {"Budget review", "lunch", "École budget"}},
      {3, "", {"Budget review", "lunch", "École budget", "travel plans"}},
      {0, "budget", {"future budget", "Budget review", "École budget", "BUDGET march"}},
      {3, "BUD", {"Budget review", "École budget"}},
      {0, "éCOLE", {"École budget"}},
      {0, "STRASSE", {"Straße"}},
      {1, "travel", {}},
      {0, "  ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.scope) + " '" + c.text + "'");
    // Drops the events of the previous case, so exactly one event can be expected from this
    // filtering.
    host->clear();
    filter(*screen, c.scope, c.text);
    EXPECT_EQ(listed(*screen, "search_query"), c.queries);
    EXPECT_EQ(host->events(), Events{"didSearchHistories()"});
    EXPECT_EQ(emptyText(*screen),
              c.queries.empty() ? std::optional<std::string>("No Recent Searches") : std::nullopt);
    EXPECT_EQ(offersClearAll(*screen), !c.queries.empty());
  }
  EXPECT_FALSE(searchkit::SearchHistoryListScreen::periodOf(7)) << "an unknown scope bounds nothing";
}

TEST_F(HistoryScreensTest, AtMostTheTwoHundredNewestAreListedInEveryScope) {
  // The searches are one minute apart from 06:00, so the last, q204, falls at 09:24. All of them
  // lie in today and before the fixture's 10:30, and only the limit can shorten the list.
  for (int minute = 0; minute < 205; ++minute) {
    searchkit::SearchHistory::make(-1, std::nullopt, 0, "q" + std::to_string(minute), "all",
                                   at("2026-07-15 06:00:00") + minute * 60'000, kHistoryUser, context());
  }
  ASSERT_FALSE(context().save());
  const auto screen = open<SearchHistoryViewController>();
  for (const int scope : {0, 1}) {
    // "Q" matches every query regardless of case, so the second round applies the limit to a list
    // filtered by scope and text.
    filter(*screen, scope, scope == 0 ? "" : "Q");
    const auto queries = listed(*screen, "search_query");
    ASSERT_EQ(queries.size(), 200U);
    EXPECT_EQ(queries.front(), "q204");
    // Of q0 to q204 the 200 newest are kept, which drops q0 to q4.
    EXPECT_EQ(queries.back(), "q5");
  }
}

// Both managers lay out under the opaque bar and keep what their search presents inside them.
TEST_F(HistoryScreensTest, BothManagersExtendUnderOpaqueBarsAndDefineThePresentationContext) {
  const auto recent = open<SearchHistoryViewController>();
  const auto saved = open<SavedSearchViewController>();
  // The list holds base-class pointers, so one loop can check two different screen types.
  for (const std::shared_ptr<ui::ViewController>& screen :
       {std::shared_ptr<ui::ViewController>(recent), std::shared_ptr<ui::ViewController>(saved)}) {
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->extendedLayoutIncludesOpaqueBars()) << screen->displayName();
    EXPECT_TRUE(screen->definesPresentationContext()) << screen->displayName();
  }
}

// Below system version 11 the search bar heads the table: the recent searches' one white under the
// host's search colour, the saved searches' one in the navigation bar's colour, as the bar above it.
TEST_F(HistoryScreensTest, BelowSystemElevenEachManagersSearchBarHeadsItsTableInItsOwnColours) {
  const auto version = ui::Application::shared().device().systemVersion;
  // Has to be set before the screens open, as they choose where the search bar goes while they
  // load.
  setSystemVersion("10.3");
  const auto barColor = searchkit::ThemeService::sharedInstance().theme()->navigationBarTintColor();
  const auto searchColor = kit()->searchKitConfigOrDefault()->getSearchKitThemeColor();
  ASSERT_TRUE(barColor);
  // With a white bar colour the two headers' backgrounds would be equal, and the checks below
  // could not tell the screens apart.
  ASSERT_NE(*barColor, ui::Color::white());
  const auto headerOf = [](searchkit::SearchHistoryListScreen& screen) {
    // The cast gives null when the table has no header or the header is something else, which the
    // assertion below catches.
    return std::dynamic_pointer_cast<ui::SearchBar>(screen.tableView()->tableHeaderView());
  };
  const auto recent = open<SearchHistoryViewController>();
  const auto saved = open<SavedSearchViewController>();
  // Restored before the first assertion that follows the opening, so a failure there does not
  // leave the old version to later tests.
  setSystemVersion(version);
  ASSERT_TRUE(recent && saved);
  const auto recentHeader = headerOf(*recent);
  const auto savedHeader = headerOf(*saved);
  ASSERT_TRUE(recentHeader && savedHeader);
  EXPECT_EQ(recentHeader->backgroundColor(), ui::Color::white());
  EXPECT_EQ(recentHeader->barTintColor(), searchColor);
  EXPECT_EQ(savedHeader->backgroundColor(), barColor);
  EXPECT_EQ(savedHeader->barTintColor(), barColor);
  for (const auto& header : {recentHeader, savedHeader}) EXPECT_EQ(header->tintColor(), ui::Color::white());
}

TEST_F(HistoryScreensTest, TheBarFiltersAsAPersonTypesAndPicksAScope) {
  seedRecentSearches();
  const auto screen = open<SearchHistoryViewController>();
  // Goes through the real field and scope button instead of the filter helper, so it also covers
  // the wiring between the bar and the screen.
  ASSERT_TRUE(driver.typeText(ui::ViewQuery::identifier("searchField"), "bud").succeeded());
  ASSERT_TRUE(driver.tap(ui::ViewQuery::title("This Month")).succeeded());
  EXPECT_EQ(listed(*screen, "search_query"), (std::vector<std::string>{"Budget review", "École budget"}));
  const auto row =
      std::dynamic_pointer_cast<searchkit::HistoryItemTableViewCell>(screen->tableView()->cellForRow({0, 0}));
  ASSERT_TRUE(row);
  const auto marked = row->searchQuery.lock()->attributedText();
  ASSERT_TRUE(marked);
  // One run would mean that the whole text looks alike. "Budget review" needs at least two, as the
  // part matching "bud" is set apart from the rest.
  EXPECT_GT(marked->runs().size(), 1U) << "the typed word is marked while searching";
  ASSERT_TRUE(driver.tap(ui::ViewQuery::title("Cancel")).succeeded());
  // Without the text, This Month still holds four entries: "Budget review", "lunch", "École
  // budget" and "travel plans". Seven would mean that the scope was reset as well.
  EXPECT_EQ(listed(*screen, "search_query").size(), 4U) << "the text goes, the scope stays";
  // The recorder is not cleared in this test, so the six events cover everything from opening to
  // cancelling, and one filtering too many or too few changes the count.
  EXPECT_EQ(host->events(), (Events{"didSearchHistories()", "didSearchHistories()", "didSearchHistories()",
                                    "didSearchHistories()", "didSearchHistories()", "didSearchHistories()"}));
}

TEST_F(HistoryScreensTest, TheEmptyStateGoesOnceAFilteringListsEntriesAgain) {
  // Opened before anything is seeded, so the empty state comes from the first load and not from a
  // filter.
  const auto empty = open<SearchHistoryViewController>();
  EXPECT_EQ(emptyText(*empty), "No Recent Searches");
  EXPECT_FALSE(offersClearAll(*empty));
  navigation->popViewController(false);

  seedRecentSearches();
  const auto screen = open<SearchHistoryViewController>();
  EXPECT_FALSE(emptyText(*screen));
  EXPECT_TRUE(offersClearAll(*screen));
  // No seeded query contains "zzz". Going from rows to none and back shows that the background and
  // the button are undone, not just set.
  filter(*screen, 0, "zzz");
  EXPECT_EQ(emptyText(*screen), "No Recent Searches");
  EXPECT_FALSE(offersClearAll(*screen));
  filter(*screen, 0, "");
  EXPECT_FALSE(emptyText(*screen)) << "no empty state behind rows";
  EXPECT_TRUE(offersClearAll(*screen));
}

TEST_F(HistoryScreensTest, ARowShowsItsMentionAndTheSearchRunsAgainOnlyAfterConfirming) {
  seedRecentSearches();
  const auto screen = open<SearchHistoryViewController>();
  const auto mention =
      std::dynamic_pointer_cast<searchkit::HistoryItemTableViewCell>(screen->tableView()->cellForRow({0, 2}));
  ASSERT_TRUE(mention);
  EXPECT_FALSE(mention->mentionUserSV.lock()->isHidden());
  EXPECT_EQ(mention->userName.lock()->text(), "Zoë Ng");
  // The photo is looked up asynchronously and the view animates meanwhile. Checking the image
  // before it stops would be too early for the placeholder.
  ASSERT_TRUE(pumpUntil([&] { return !mention->userImageView.lock()->isAnimating(); }));
  EXPECT_EQ(mention->userImageView.lock()->image()->name(), "searchsdk-nouser-image") << "no photo came";
  const auto plain =
      std::dynamic_pointer_cast<searchkit::HistoryItemTableViewCell>(screen->tableView()->cellForRow({0, 1}));
  EXPECT_TRUE(plain->mentionUserSV.lock()->isHidden());

  struct Case {
    const char* action;
    bool withHost;
    Events events;
  };
  // A null root screen stands for an absent host: confirming then runs no search and tells
  // nothing. The last case puts the root screen back.
  const std::vector<Case> cases = {
      {"Cancel", true, {}},
      {"Search", false, {}},
      {"Search", true, {"didTapSearchHistoryItem()"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.action) + (c.withHost ? " with a host" : " without a host"));
    host->clear();
    // This text is static and survives a case, so it is emptied first. An empty value afterwards
    // then proves that no search was started.
    State::QueryVC::suggestionPageSearchText.clear();
    kit()->setRootViewController(c.withHost ? appScreen : nullptr,
                                 std::make_shared<searchkit::AppViewControllerInfo>());
    ASSERT_TRUE(driver.tapRow({0, 2}).succeeded());
    const auto dialog = std::dynamic_pointer_cast<ui::AlertController>(driver.topMostScreen());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), "Do you want to search the selected recent search?");
    EXPECT_EQ(dialog->message(), " \"lunch\" ");
    ASSERT_TRUE(driver.tapAlertAction(c.action).succeeded());
    drainMain();
    EXPECT_EQ(host->events(), c.events);
    const bool ran = !c.events.empty();
    EXPECT_EQ(State::QueryVC::suggestionPageSearchText, ran ? "lunch" : "");
    if (ran) {
      EXPECT_EQ(State::QueryVC::suggestionKUID, 77) << "with its mention";
    }
    // A search that ran may have left another screen on top. The next case taps a row of this one,
    // so the stack goes back to it first.
    navigation->popToViewController(screen, false);
    drainMain();
  }
}

// A row whose photo answer comes after it was reused for another entry keeps that entry's look.
TEST_F(HistoryScreensTest, ALateMentionPhotoDoesNotLandInAReusedRow) {
  seedRecentSearches();
  // Sorted by descending time as in the table, so index 2 is "lunch" with its mention and index 1
  // is "Budget review" without one.
  const auto entries = context().fetch({"SearchHistory",
                                        platform::objectstore::Predicate::equal("account_kuid", kHistoryUser),
                                        {{"timestamp", false}}});
  const auto cell = std::dynamic_pointer_cast<searchkit::HistoryItemTableViewCell>(
      ui::Nib::named("HistoryItemTableViewCell")->instantiate().front());
  ASSERT_TRUE(cell);
  cell->setHistory(std::dynamic_pointer_cast<searchkit::SearchHistory>((*entries)[2]));
  // Called with no waiting in between, so the photo requested for "lunch" is still pending when
  // the cell changes its entry.
  cell->prepareForReuse();
  cell->setHistory(std::dynamic_pointer_cast<searchkit::SearchHistory>((*entries)[1]));
  // The late answer has to arrive before the checks; without this wait they could pass just
  // because nothing had come yet.
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_FALSE(cell->userImageView.lock()->image());
  EXPECT_TRUE(cell->mentionUserSV.lock()->isHidden());
}

TEST_F(HistoryScreensTest, DeletingOneEntryKeepsStoreAndTableTogetherWhenTheStoreFails) {
  // Rows and stored entries are expected separately, because the two may differ when the save
  // succeeds and the following fetch does not.
  struct Case {
    const char* name;
    bool swiped;
    std::function<void()> fault;
    int rowsAfter;
    int storedAfter;
    Events events;
  };
  const auto failing = [] { return platform::Error::withDescription("Test", 1, "disk full"); };
  // In the last case the entry is gone from the store, leaving 6, but the list could not be
  // fetched again. The table stays at 7 together with its old list, since removing the row alone
  // would put the two out of step.
  const std::vector<Case> cases = {
      {"saved", false, [] {}, 6, 6, {}},
      {"swiped away", true, [] {}, 6, 6, {}},
      {"the save fails",
       true,
       [&] { ManagedObjectContext::setSaveFault([&](const ManagedObjectContext&) { return failing(); }); },
       7,
       7,
       {"failedToPersistDatabase()"}},
      {"the fetch after the save fails",
       false,
       [&] {
         ManagedObjectContext::setFetchFault([&](const platform::objectstore::FetchRequest& request) {
           // Only requests for the recent searches fail; fetches of other entities go on as usual.
           return request.entityName == "SearchHistory" ? std::optional(failing()) : std::nullopt;
         });
       },
       7,
       6,
       {"failedToPersistDatabase()"}},
  };
  seedRecentSearches();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto screen = open<SearchHistoryViewController>();
    host->clear();
    // Set after the screen has opened, so the fault meets the delete and not the first load.
    c.fault();
    // The row's delete button, and a swipe, delete alike.
    ASSERT_TRUE(c.swiped ? driver.swipeRow("lunch").succeeded()
                         : driver.tapInRow(ui::ViewQuery::title("Delete"), "lunch").succeeded());
    // Drained while the fault is still set, so work that the delete queued meets it too.
    drainMain();
    ManagedObjectContext::setSaveFault({});
    ManagedObjectContext::setFetchFault({});
    EXPECT_EQ(host->events(), c.events);
    EXPECT_EQ(screen->tableView()->numberOfRows(0), c.rowsAfter);
    // Holds in each case, also after a failure: the table never shows a different number of rows
    // than its list holds.
    EXPECT_EQ(screen->tableView()->numberOfRows(0),
              static_cast<int>(screen->fetchedResultsController()->fetchedObjects().size()));
    EXPECT_EQ(storedRows("SearchHistory", kHistoryUser), c.storedAfter);
    EXPECT_EQ(storedRows("SearchHistory", kOtherHistoryUser), 1);
    EXPECT_FALSE(invalidTableUpdate());
    navigation->popToViewController(appScreen, false);
    // The next case starts from the seven entries again.
    if (c.storedAfter == 6) {
      // Only a delete that reached the store needs its entry back. After a failed save all seven
      // are still there, and another "lunch" would make eight.
      history(kHistoryUser, "lunch", "2026-07-14 12:00:00", 77, "Zoë Ng");
      ASSERT_FALSE(context().save());
    }
  }
  // A row no longer in the table deletes nothing.
  const auto screen = open<SearchHistoryViewController>();
  host->clear();
  // A cell that was never placed in a table has no row, so the screen finds no entry for it and
  // leaves the store alone.
  const auto stray = std::make_shared<searchkit::HistoryItemTableViewCell>();
  // A row of no table is out of a finger's reach: its delete is pressed directly.
  screen->didTapDeleteHistoryItem(*stray);
  EXPECT_EQ(storedRows("SearchHistory", kHistoryUser), 7);
  EXPECT_TRUE(host->events().empty());
}

TEST_F(HistoryScreensTest, ClearAllEmptiesOnlyTheUsersEntriesAndToldTheHostLast) {
  struct Case {
    const char* name;
    bool fails;
    int storedAfter;
    Events events;
  };
  // The failing case has to come first: both share one screen and one seeding, and a successful
  // clear leaves nothing for another. The failure is told before the closing event, which comes in
  // both cases.
  const std::vector<Case> cases = {
      {"the batch delete fails", true, 7, {"dbRecordDeleteFailed()", "didDeleteAllSearchHistory()"}},
      {"cleared", false, 0, {"didDeleteAllSearchHistory()"}},
  };
  seedRecentSearches();
  const auto screen = open<SearchHistoryViewController>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host->clear();
    if (c.fails) {
      ManagedObjectContext::setBatchDeleteFault([](const std::string&) {
        return std::optional(platform::Error::withDescription("Test", 1, "locked"));
      });
    }
    clearAll("Do you want to clear all recent searches?");
    ManagedObjectContext::setBatchDeleteFault({});
    EXPECT_EQ(host->events(), c.events);
    EXPECT_EQ(storedRows("SearchHistory", kHistoryUser), c.storedAfter);
    EXPECT_EQ(storedRows("SearchHistory", kOtherHistoryUser), 1) << "another account keeps its searches";
    EXPECT_EQ(listed(*screen, "search_query").size(), static_cast<std::size_t>(c.storedAfter));
    EXPECT_EQ(emptyText(*screen), c.fails ? std::nullopt : std::optional<std::string>("No Recent Searches"));
    // After a failed clear the seven entries are still listed, so the button stays for another
    // try.
    EXPECT_EQ(offersClearAll(*screen), c.fails);
  }
}

// A user id that is no decimal number stands for nobody: no list, no deletes, nothing told.
class HistoryScreensWithoutUserTest : public HistoryScreensTest {
 protected:
  HistoryScreensWithoutUserTest() : HistoryScreensTest("not-a-number") {}
};

TEST_F(HistoryScreensWithoutUserTest, NothingIsListedDeletedOrTold) {
  // The rows belong to a real account, so they would appear if the unreadable id were ignored
  // instead of matching nobody.
  seedRecentSearches();
  saved(kHistoryUser, "Budget plan", "all", "2026-07-15 09:00:00");
  ASSERT_FALSE(context().save());
  const auto recent = open<SearchHistoryViewController>();
  filter(*recent, 0, "");
  EXPECT_TRUE(listed(*recent, "search_query").empty());
  EXPECT_EQ(emptyText(*recent), "No Recent Searches");
  // Pressed directly because an empty list offers no button to tap. The dialog still has to be
  // confirmed to reach the delete itself.
  recent->didPressDeleteAllSearchesButton();
  ASSERT_TRUE(driver.tapAlertAction("Clear").succeeded() || driver.tapAlertAction("CLEAR").succeeded());
  navigation->popToViewController(appScreen, false);
  const auto savedScreen = open<SavedSearchViewController>();
  EXPECT_FALSE(savedScreen->accountPredicate());
  // "Budget plan" is from today and contains "b", so scope and text would both let it through.
  // Only the missing account keeps the list empty.
  filter(*savedScreen, 3, "b");
  EXPECT_TRUE(listed(*savedScreen, "saved_search_name").empty());
  savedScreen->deleteAllSavedSearches();
  EXPECT_EQ(storedRows("SearchHistory", kHistoryUser), 7);
  EXPECT_EQ(storedRows("SavedSearches", kHistoryUser), 1);
  EXPECT_TRUE(host->events().empty());
}

// The saved searches of the user's ordered services "all", "quillos" and "tribo".
class SavedSearchScreenTest : public HistoryScreensTest {
 protected:
  // The flag lets a derived fixture leave the user's service order unset while the same rows are
  // stored and indexed.
  explicit SavedSearchScreenTest(bool ordered = true) {
    if (ordered)
      searchkit::UserPrefManager::setOrderedServiceListForUser({"all", "quillos", "tribo"}, kHistoryUser);
    // The position in this list is the argument of id(): 0 "Budget plan", 1 "Team notes", 2
    // "Staffa people", 3 "Everything", 4 the other account's. "Staffa people" has a service
    // outside the order, so it is stored and indexed but not listed.
    for (const auto& row : {saved(kHistoryUser, "Budget plan", "quillos", "2026-07-15 09:00:00"),
                            saved(kHistoryUser, "Team notes", "tribo", "2026-07-10 00:20:00"),
                            saved(kHistoryUser, "Staffa people", "staffa", "2026-07-14 12:00:00"),
                            saved(kHistoryUser, "Everything", "all", "2026-06-01 10:00:00"),
                            saved(kOtherHistoryUser, "Budget other", "quillos", "2026-07-15 08:00:00")}) {
      rows.push_back(row);
    }
    EXPECT_FALSE(context().save());
    for (const auto& row : rows) searchkit::SpotLightUtil::sharedInstance().indexSaveSearch(*row);
    drainMain();
  }
  // The index knows a saved search by its save time in decimal milliseconds, so the rows need
  // different times to have different ids.
  std::string id(std::size_t row) const { return std::to_string(rows[row]->lmtime()); }

  std::vector<std::shared_ptr<searchkit::SavedSearches>> rows;
};

TEST_F(SavedSearchScreenTest, TheServicesOrderScopeAndNameChooseTheListedSearches) {
  const auto screen = open<SavedSearchViewController>();
  EXPECT_EQ(screen->navigationItem().title(), "Saved Searches");
  struct Case {
    int scope;
    std::string text;
    std::vector<std::string> names;
  };
  // The week began on 12 July, so "Team notes" of 10 July drops out of scope 2 but stays in scope
  // 3, and "Everything" of 1 June shows only under All. "notes" fits a name but nothing from
  // today.
  const std::vector<Case> cases = {
      {0, "", {"Budget plan", "Team notes", "Everything"}},
      // Only the name is searched: every saved query here is "budget".
      {0, "BUDGET", {"Budget plan"}},
      {2, "", {"Budget plan"}},
      {3, "", {"Budget plan", "Team notes"}},
      {1, "notes", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.scope) + " '" + c.text + "'");
    host->clear();
    filter(*screen, c.scope, c.text);
    EXPECT_EQ(listed(*screen, "saved_search_name"), c.names);
    EXPECT_EQ(host->events(), Events{"didSearchSavedSearches()"});
    EXPECT_EQ(emptyText(*screen),
              c.names.empty() ? std::optional<std::string>("No Saved Searches") : std::nullopt);
  }
  filter(*screen, 0, "");
  drainMain();
  const auto row = std::dynamic_pointer_cast<searchkit::SavedSearchItemTableViewCell>(
      screen->tableView()->cellForRow({0, 0}));
  ASSERT_TRUE(row);
  // The row shows a readable service text, not the stored id "quillos".
  EXPECT_EQ(row->serviceName.lock()->text(), "Saved in Quillo search");
  EXPECT_EQ(row->savedSearchName.lock()->text(), "Budget plan");
}

class SavedSearchWithoutOrderTest : public SavedSearchScreenTest {
 protected:
  SavedSearchWithoutOrderTest() : SavedSearchScreenTest(false) {}
};

TEST_F(SavedSearchWithoutOrderTest, OnlySearchesOfAllAreListed) {
  const auto screen = open<SavedSearchViewController>();
  // The other three searches of the user are still stored; without an order their services are
  // just not chosen.
  EXPECT_EQ(listed(*screen, "saved_search_name"), std::vector<std::string>{"Everything"});
}

TEST_F(SavedSearchScreenTest, ASearchIsRestoredOnlyAfterConfirming) {
  const auto screen = open<SavedSearchViewController>();
  // Cancel comes first, so the second round also shows that a dismissed dialog leaves the row
  // ready to be tapped again.
  for (const auto* action : {"Cancel", "Search"}) {
    SCOPED_TRACE(action);
    host->clear();
    // The counter runs on across searches, so it is compared with its value before the tap instead
    // of with a fixed number.
    const auto dispatched = State::searchDispatchCount;
    ASSERT_TRUE(driver.tapRow({0, 0}).succeeded());
    const auto dialog = std::dynamic_pointer_cast<ui::AlertController>(driver.topMostScreen());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), "Do you want to search the selected saved Search?");
    EXPECT_EQ(dialog->message(), " \"Budget plan\" ");
    ASSERT_TRUE(driver.tapAlertAction(action).succeeded());
    drainMain();
    const bool searched = std::string(action) == "Search";
    EXPECT_EQ(host->events(), searched ? Events{"didTapSavedSearchItem()"} : Events{});
    EXPECT_EQ(State::searchDispatchCount != dispatched, searched);
    if (searched) {
      EXPECT_EQ(State::selectedServiceName, "quillos");
    }
  }
}

TEST_F(SavedSearchScreenTest, ASwipeRemovesTheStoreRowAndItsIndexItemUnlessTheSaveFails) {
  const auto screen = open<SavedSearchViewController>();
  ManagedObjectContext::setSaveFault([](const ManagedObjectContext&) {
    return std::optional(platform::Error::withDescription("Test", 1, "full"));
  });
  ASSERT_TRUE(driver.swipeRow("Team notes").succeeded());
  // Lifted before the queue is drained, so the expected failure can only come from a save made
  // during the swipe itself.
  ManagedObjectContext::setSaveFault({});
  drainMain();
  EXPECT_EQ(host->events(), Events{"failedToPersistDatabase()"});
  EXPECT_EQ(listed(*screen, "saved_search_name").size(), 3U);
  // Five items are the user's four and the other account's one. An item removed before the save
  // had succeeded would leave four.
  EXPECT_EQ(indexed().size(), 5U) << "the item stays with its search";

  // The same row can be swiped again, which shows that the failed attempt left it in place.
  ASSERT_TRUE(driver.swipeRow("Team notes").succeeded());
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(listed(*screen, "saved_search_name"), (std::vector<std::string>{"Budget plan", "Everything"}));
  // Three stay stored although two are listed, as "Staffa people" is outside the service order.
  EXPECT_EQ(storedRows("SavedSearches", kHistoryUser), 3);
  auto expected = std::vector<std::string>{id(0), id(2), id(3), id(4)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(indexed(), expected) << "the deleted search's item, by its decimal save time";
  EXPECT_FALSE(invalidTableUpdate());
}

TEST_F(SavedSearchScreenTest, ClearAllTakesTheUsersSearchesAndTheirIndexItemsOnly) {
  const auto screen = open<SavedSearchViewController>();
  clearAll("Do you want to clear all saved searches?");
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(host->events(), Events{"didDeleteAllSeavedSearches()"});
  EXPECT_EQ(storedRows("SavedSearches", kHistoryUser), 0) << "also the search of a service outside the order";
  EXPECT_EQ(storedRows("SavedSearches", kOtherHistoryUser), 1);
  // The items of all four of the user's searches go, including the unlisted one. Only the other
  // account's item remains.
  EXPECT_EQ(indexed(), std::vector<std::string>{id(4)});
  EXPECT_EQ(emptyText(*screen), "No Saved Searches");
  EXPECT_FALSE(offersClearAll(*screen));
}

// The results screen's saved-search snackbar opens the manager on the search just saved.
TEST_F(SavedSearchScreenTest, ShowListAfterASaveOpensTheManagerOnTheNewSearch) {
  // Both keep shared instances that outlast a test, so they are reset before use and again at the
  // end.
  searchkit::ResultVCUseCases::reset();
  searchkit::KSSnackBar::reset();
  State::ResultVC::trimmedSearchQuery = "roadmap";
  const auto results = std::make_shared<ui::ViewController>();
  navigation->pushViewController(results, false);
  drainMain();
  // The tab's service "quillos" is in the user's order, so a search saved from it can appear in
  // the list.
  const auto table = std::make_shared<searchkit::TableViewController>(
      ui::TableViewStyle::grouped, searchkit::IndicatorInfo{"Mail", "quillos"});
  searchkit::ResultVCUseCases::sharedInstance().moreActions(results, table, nullptr);
  drainMain();
  ASSERT_TRUE(driver.tapAlertAction("Save Search").succeeded());
  drainMain();
  const auto dialog = std::dynamic_pointer_cast<ui::AlertController>(results->presentedViewController());
  ASSERT_TRUE(dialog);
  // The name differs from the query "roadmap" by its capital letter, so the list below shows that
  // the typed name was stored.
  dialog->textFields().front()->setText("Roadmap");
  ASSERT_TRUE(driver.tapAlertAction("SAVE").succeeded() || driver.tapAlertAction("Save").succeeded());
  drainMain();
  ASSERT_TRUE(searchkit::KSSnackBar::PreviousInst());
  ASSERT_TRUE(ui::ScreenDriver().tap(ui::ViewQuery::title("SHOW LIST")).succeeded());
  drainMain();
  const auto screen = std::dynamic_pointer_cast<SavedSearchViewController>(navigation->topViewController());
  ASSERT_TRUE(screen);
  // The fixture's clock stands at 10:30, later than "Budget plan" at 09:00, so the new search
  // comes first.
  EXPECT_EQ(listed(*screen, "saved_search_name"),
            (std::vector<std::string>{"Roadmap", "Budget plan", "Team notes", "Everything"}));
  searchkit::KSSnackBar::reset();
  searchkit::ResultVCUseCases::reset();
}

}  // namespace
}  // namespace searchkittest
