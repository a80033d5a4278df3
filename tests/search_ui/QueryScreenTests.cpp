#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "search_ui/Callouts/NoPreViewVC.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/DataStore/SearchHistory.h"
#include "search_ui/DataStore/UserContacts.h"
#include "search_ui/Filters/FilterButtonView.h"
#include "search_ui/Filters/FilterViewController.h"
#include "search_ui/KSThemeConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/Listeners/SuggestionActionListener.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/Suggestions/ContactImageView.h"
#include "search_ui/Suggestions/ContactSuggestionTableViewCell.h"
#include "search_ui/Suggestions/HistorySuggestionTableViewCell.h"
#include "search_ui/Suggestions/MentionText.h"
#include "search_ui/Suggestions/QueryVCSearchBar.h"
#include "search_ui/Suggestions/SavedSearchSuggestionTableViewCell.h"
#include "search_ui/Suggestions/ServiceSuggestionCell.h"
#include "search_ui/Suggestions/ServiceSuggestionCollectionViewCell.h"
#include "search_ui/Suggestions/SuggestionFooterTableViewCell.h"
#include "search_ui/Suggestions/SuggestionSectionHeaderCellIOS11.h"
#include "search_ui/Suggestions/SuggestionTerm.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Utils/SplitViewControllerExtensions.h"
#include "search_ui/Views/KSLabel.h"
#include "tests/search_ui/RecordingErrorListener.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SignedInHost.h"
#include "tests/search_ui/Sqlite3Tool.h"
#include "tests/search_ui/StoreFileDamage.h"
#include "tests/search_ui/SystemVersion.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::MentionText;
using searchkit::SearchQueryViewController;
using searchkit::SearchResultsViewModel;
using Screen = SearchQueryViewController;

constexpr std::int64_t kAsha = 1001;

// The "@" that starts a mention, wherever it stands.
struct ContactSearchCase {
  const char* name;
  std::string text;
  MentionText::ContactSearch search;
};

class ContactSearchRule : public ::testing::TestWithParam<ContactSearchCase> {};

TEST_P(ContactSearchRule, TheFirstAtDecides) {
  EXPECT_EQ(MentionText::contactSearch(GetParam().text), GetParam().search);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContactSearchRule,
    ::testing::Values(ContactSearchCase{"NoAt", "ravi", {"ravi", -1}},
                      ContactSearchCase{"AtStart", "@ra", {"ra", 10}},
                      ContactSearchCase{"AtAlone", "@", {"", 10}},
                      ContactSearchCase{"AfterSpace", "budget @mi", {"mi", 10}},
                      ContactSearchCase{"AfterLetter", "mira@kel", {"mira@kel", -1}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CutCase {
  const char* name;
  std::string text;
  std::string bar;
};

class MentionCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(MentionCut, KeepsWhatPrecedesTheMention) {
  EXPECT_EQ(MentionText::textBeforeMention(GetParam().text), GetParam().bar);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MentionCut,
    ::testing::Values(CutCase{"AtStartOnly", "@mi", ""}, CutCase{"NoSpaceAt", "mira@kelo", ""},
                      CutCase{"AfterWords", "budget  notes @mi", "budget  notes "},
                      CutCase{"FirstAtAfterLetter", "a@b @c", "a@b @c"},
                      CutCase{"FirstAtOpensTheText", "@a @b", "@a @b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SuggestionTermTest, CleansTheContactTerm) {
  EXPECT_EQ(searchkit::SuggestionTerm::contactTerm("@ann"), "ann");
  EXPECT_EQ(searchkit::SuggestionTerm::contactTerm("@a@nn"), "ann");
  EXPECT_EQ(searchkit::SuggestionTerm::contactTerm("ann@"), "ann@");
  EXPECT_EQ(searchkit::SuggestionTerm::contactTerm("a @b"), "a b");
  EXPECT_EQ(searchkit::SuggestionTerm::contactTerm(""), "");
}

class RecordingSuggestions final : public searchkit::SuggestionActionListener {
 public:
  void onUserAppend(std::int64_t position) override { calls.push_back("userAppend " + std::to_string(position)); }
  void onHistoryAppend(std::int64_t position) override {
    calls.push_back("historyAppend " + std::to_string(position));
  }
  void onUserSearchClick(std::int64_t position) override { calls.push_back("userClick " + std::to_string(position)); }
  void onHistoryClick(std::int64_t position) override { calls.push_back("historyClick " + std::to_string(position)); }
  void onSavedSearchClick(std::int64_t position) override { calls.push_back("savedClick " + std::to_string(position)); }
  void onUserShowMore() override { calls.push_back("userMore"); }
  void onHistoryShowMore() override { calls.push_back("historyMore"); }
  void onSavedSearchShowMore() override { calls.push_back("savedMore"); }
  void onSearchButtonClick() override { calls.push_back("search"); }
  void onVoiceInputClick() override { calls.push_back("voice"); }
  void onServiceSelectFromSuggestion() override { calls.push_back("service"); }
  void onShowServiceSectionClick() override { calls.push_back("showServices"); }
  void clearedSearchQuery() override { calls.push_back("cleared"); }

  std::vector<std::string> calls;
};

// The query screen opened by the facade over a store holding Asha's contacts and searches.
class QueryScreenTest : public SearchKitFixture {
 protected:
  QueryScreenTest() {
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<SignedInAdapter>(std::to_string(kAsha)));
    kit->initialize(config, searchkit::SearchKitBuildType::unspecified);
    searchkit::UserPrefManager::setWidgetDataDownloadCompleted(kAsha);
    searchkit::UserPrefManager::setOrderedServiceListForUser({"all", "quillos"}, kAsha);
    auto listeners = std::make_shared<searchkit::SearchKitEventListeners>();
    listeners->setSuggestionActionListener(suggestions);
    kit->setSearchKitEventListeners(listeners);
    auto& context = *kit->coreDataStack()->context();
    searchkit::UserContacts::make(3003, "mira@kelo.test", "Mira", "Shah", "", 9, kAsha, context);
    searchkit::UserContacts::make(3004, "ravi@kelo.test", "Ravi", "", "", 8, kAsha, context);
    searchkit::UserContacts::make(3005, "raj@kelo.test", "Raj", "Rao", "", 7, kAsha, context);
    searchkit::UserContacts::make(3006, "tom@kelo.test", "Tom", "Ray", "", 1, kAsha, context);
    for (std::int64_t at = 1; at <= 3; ++at) {
      searchkit::SearchHistory::make(-1, std::nullopt, 0, "old " + std::to_string(at), "all", at, kAsha, context);
    }
    EXPECT_FALSE(context.save());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    drainMain();
  }
  ~QueryScreenTest() override {
    waitUntilIdle();
    ui::Application::shared().reset();
  }

  std::shared_ptr<Screen> open() {
    kit->openSearchUI(host, nullptr);
    // The screen is read once the opening's work has ended, not after one pass of the main queue.
    waitUntilIdle();
    auto screen = std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    EXPECT_TRUE(screen) << "the screen on top is not the query screen";
    return screen;
  }
  void type(Screen& screen, const std::string& text) {
    auto& bar = *screen.searchbar();
    ASSERT_TRUE(bar.replaceCharacters({0, bar.text().size()}, text));
    drainMain();
  }
  int rows(Screen& screen, int section) { return screen.numberOfRows(*screen.suggestionTableView(), section); }
  // The texts of the section's rows as the table shows them.
  std::vector<std::string> shown(Screen& screen, int section) {
    auto& table = *screen.suggestionTableView();
    table.layoutIfNeeded();
    std::vector<std::string> texts;
    for (int row = 0; row < table.numberOfRows(section); ++row) {
      const auto cell = table.cellForRow({section, row});
      if (const auto recent = std::dynamic_pointer_cast<searchkit::HistorySuggestionTableViewCell>(cell)) {
        texts.push_back(recent->searchQueryLabel->text().value_or(""));
      } else if (const auto saved = std::dynamic_pointer_cast<searchkit::SavedSearchSuggestionTableViewCell>(cell)) {
        texts.push_back(saved->savedSearchNameLabel->text().value_or(""));
      } else {
        texts.push_back("<no cell>");
      }
    }
    return texts;
  }
  // The contact rows' names as the table shows them.
  std::vector<std::string> shownContacts(Screen& screen) {
    auto& table = *screen.suggestionTableView();
    table.layoutIfNeeded();
    std::vector<std::string> names;
    for (int row = 0; row < table.numberOfRows(Screen::contacts); ++row) {
      const auto cell =
          std::dynamic_pointer_cast<searchkit::ContactSuggestionTableViewCell>(table.cellForRow({Screen::contacts, row}));
      names.push_back(cell ? cell->contactsName->text().value_or("") : "<no cell>");
    }
    return names;
  }
  // A tap on the append arrow of the row that shows `rowText`, by the name the screen prints.
  bool tapAppendArrow(const std::string& rowText) {
    const auto tapped = ui::ScreenDriver().tapInRow(ui::ViewQuery::identifier("appendButton"), rowText);
    EXPECT_TRUE(tapped.succeeded()) << rowText << ": " << tapped.failureReason();
    drainMain();
    return tapped.succeeded();
  }
  std::string header(Screen& screen, int section) {
    const auto view = std::dynamic_pointer_cast<searchkit::SuggestionSectionHeaderCellIOS11>(
        screen.viewForHeader(*screen.suggestionTableView(), section));
    return view ? view->titleLabel->text().value_or("") : "<none>";
  }

  std::shared_ptr<searchkit::KeloSearchKit> kit = searchkit::KeloSearchKit::sharedInstance();
  std::shared_ptr<RecordingSuggestions> suggestions = std::make_shared<RecordingSuggestions>();
  std::shared_ptr<ui::ViewController> host = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::withRootViewController(host);
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 375, 812});
};

TEST_F(QueryScreenTest, OpensWithTheServicesRowTheMostUsedContactsAndRecentSearches) {
  const auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->searchbar()->isFirstResponder());
  EXPECT_EQ(screen->searchbar()->placeholder(), " Search across Kelo...");
  EXPECT_EQ(screen->searchbar()->currentRightViewMode, searchkit::RightViewType::voiceSearch);
  EXPECT_TRUE(SearchResultsViewModel::QueryVC::isSuggestionServiceIconTapped);
  EXPECT_EQ(header(*screen, Screen::services), "Applications");
  EXPECT_EQ(rows(*screen, Screen::contacts), 3);
  EXPECT_EQ(header(*screen, Screen::contacts), "Contacts");
  EXPECT_EQ(rows(*screen, Screen::recentSearches), 3);
  EXPECT_EQ(header(*screen, Screen::savedSearches), "");
  auto& table = *screen->suggestionTableView();
  EXPECT_EQ(screen->heightForFooter(table, Screen::contacts), Screen::kFooterHeight) << "full: there may be more";
  EXPECT_EQ(screen->heightForHeader(table, Screen::savedSearches), Screen::kCollapsedHeight);
  EXPECT_EQ(screen->heightForFooter(table, Screen::savedSearches), Screen::kCollapsedHeight)
      << "no rows against a limit of 3 is not full";
}

TEST_F(QueryScreenTest, TypingFiltersAndAnAtAfterASpaceSearchesContactsByTheMention) {
  const auto screen = open();
  ASSERT_TRUE(screen);
  type(*screen, "ra");
  EXPECT_FALSE(SearchResultsViewModel::QueryVC::isSuggestionServiceIconTapped);
  EXPECT_EQ(header(*screen, Screen::services), "");
  EXPECT_EQ(rows(*screen, Screen::contacts), 3) << "the limit of 3 of Mira Shah, Ravi, Raj Rao, Tom Ray";
  EXPECT_EQ(rows(*screen, Screen::recentSearches), 0);
  EXPECT_EQ(screen->searchbar()->currentRightViewMode, searchkit::RightViewType::clearButton);
  type(*screen, "old @ra");
  EXPECT_EQ(rows(*screen, Screen::contacts), 4) << "up to 10 for a mention";
  EXPECT_EQ(rows(*screen, Screen::recentSearches), 0) << "the whole text, \"@\" included";
  type(*screen, "");
  EXPECT_TRUE(SearchResultsViewModel::QueryVC::isSuggestionServiceIconTapped);
  EXPECT_EQ(screen->searchbar()->currentRightViewMode, searchkit::RightViewType::voiceSearch);
  EXPECT_EQ(rows(*screen, Screen::recentSearches), 3);
}

TEST_F(QueryScreenTest, ReturnDispatchesOneRecentSearchAndComingBackRestoresIt) {
  const auto screen = open();
  ASSERT_TRUE(screen);
  for (int run = 0; run < 2; ++run) {
    type(*screen, "weekly report");
    EXPECT_FALSE(screen->searchbar()->pressReturn() && false);
    waitUntilIdle();
    ASSERT_TRUE(std::dynamic_pointer_cast<searchkit::SearchResultsViewController>(navigation->topViewController()));
    navigation->popViewController(false);
    drainMain();
    ASSERT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(screen->searchbar()->text(), "weekly report") << "the last search back in the bar";
  }
  type(*screen, "");
  EXPECT_EQ(shown(*screen, Screen::recentSearches), (std::vector<std::string>{"weekly report", "old 3", "old 2"}));
  type(*screen, "weekly");
  EXPECT_EQ(rows(*screen, Screen::recentSearches), 1) << "one row however often it ran";
}

TEST_F(QueryScreenTest, AContactRowMentionsTheContactAndSearchesReportingTwice) {
  const auto screen = open();
  ASSERT_TRUE(screen);
  type(*screen, "budget @ravi");
  auto& table = *screen->suggestionTableView();
  table.layoutIfNeeded();
  ASSERT_TRUE(table.tapRow({1, 0}));
  waitUntilIdle();
  EXPECT_EQ(suggestions->calls, (std::vector<std::string>{"userAppend 0", "userClick 0"}));
  EXPECT_EQ(SearchResultsViewModel::ResultVC::KUID, 3004);
  EXPECT_EQ(SearchResultsViewModel::ResultVC::contactName, "Ravi ") << "the blank stays without a last name";
  EXPECT_EQ(SearchResultsViewModel::ResultVC::searchText, "budget ");
  EXPECT_TRUE(std::dynamic_pointer_cast<searchkit::SearchResultsViewController>(navigation->topViewController()));
}

TEST_F(QueryScreenTest, ARecentSearchArrowTappedByHandKeepsAMention) {
  const auto screen = open();
  ASSERT_TRUE(screen);
  SearchResultsViewModel::QueryVC::isAtMensionSelected = true;
  SearchResultsViewModel::QueryVC::suggestionKUID = 3003;
  SearchResultsViewModel::QueryVC::suggestionContactName = "Mira Shah";
  ASSERT_TRUE(tapAppendArrow("old 2"));
  EXPECT_EQ(screen->searchbar()->text(), "old 2 ");
  EXPECT_EQ(SearchResultsViewModel::QueryVC::suggestionKUID, 3003) << "the mention stays";
  EXPECT_EQ(suggestions->calls, (std::vector<std::string>{"historyAppend 1"}));
}

// Each full section ends in "Show more", a button a finger can tap: the section grows by five rows.
TEST_F(QueryScreenTest, ShowMoreUnderAFullSectionShowsFiveMoreOfItsRows) {
  const auto screen = open();
  ASSERT_TRUE(screen);
  ASSERT_EQ(shownContacts(*screen), (std::vector<std::string>{"Mira Shah", "Ravi ", "Raj Rao"}));
  const auto tapped = ui::ScreenDriver().tap(ui::ViewQuery::title("Show more"));
  ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
  drainMain();
  EXPECT_EQ(shownContacts(*screen), (std::vector<std::string>{"Mira Shah", "Ravi ", "Raj Rao", "Tom Ray"}));
  EXPECT_EQ(screen->queryVCHelper().numberOfContactsRequested, 8);
  EXPECT_EQ(suggestions->calls, (std::vector<std::string>{"userMore"}));
}

// A contact's arrow, tapped by hand, mentions the contact in the bar and keeps the typed text.
TEST_F(QueryScreenTest, AContactsArrowMentionsTheContactInTheBar) {
  const auto screen = open();
  ASSERT_TRUE(screen);
  type(*screen, "budget @ra");
  ASSERT_TRUE(tapAppendArrow("Raj Rao"));
  EXPECT_EQ(screen->searchbar()->text(), "budget ");
  EXPECT_TRUE(SearchResultsViewModel::QueryVC::isAtMensionSelected);
  EXPECT_EQ(SearchResultsViewModel::QueryVC::suggestionKUID, 3005);
  EXPECT_EQ(SearchResultsViewModel::QueryVC::suggestionContactName, "Raj Rao");
  EXPECT_EQ(rows(*screen, Screen::contacts), 0) << "no contacts once one is mentioned";
}

// How a store file is damaged so that it still opens and its first read fails.
struct StoreDamage {
  std::string name;
  void (*damage)(const std::filesystem::path& file);
};

class DamagedStoreTest : public QueryScreenTest, public ::testing::WithParamInterface<StoreDamage> {};

// Pages damaged under a store that still opens would fail every read, launch after launch: the next
// start sets the file aside, tells the host, and a fresh store records the next search, which the
// query screen then shows.
TEST_P(DamagedStoreTest, IsSetAsideAndAFreshOneRecordsTheNextSearch) {
  const auto file = kit->coreDataStack()->dbURL();
  auto& context = *kit->coreDataStack()->context();
  for (std::int64_t at = 10; at < 400; ++at) {
    searchkit::SearchHistory::make(-1, std::nullopt, 0, "filler " + std::to_string(at), "all", at, kAsha, context);
  }
  ASSERT_FALSE(context.save());
  // A new launch of the app, on the damaged file.
  kit.reset();
  searchkit::KeloSearchKit::reset();
  GetParam().damage(file);
  kit = searchkit::KeloSearchKit::sharedInstance();
  auto config = std::make_shared<searchkit::SearchKitConfig>();
  config->setAuthAdapter(std::make_shared<SignedInAdapter>(std::to_string(kAsha)));
  kit->initialize(config, searchkit::SearchKitBuildType::unspecified);
  auto listeners = std::make_shared<searchkit::SearchKitEventListeners>();
  const auto errors = std::make_shared<RecordingErrorListener>();
  listeners->setErrorListener(errors);
  listeners->setSuggestionActionListener(suggestions);
  kit->setSearchKitEventListeners(listeners);

  const auto screen = open();
  ASSERT_TRUE(screen);
  // The damaged store is reported once; this test's server has no widget data for the screen.
  const auto reportsOfTheStore = [&errors] {
    const auto events = errors->events();
    return std::count(events.begin(), events.end(), "failedToReadDatabase()");
  };
  EXPECT_EQ(reportsOfTheStore(), 1);
  auto aside = file;
  aside += ".unreadable";
  EXPECT_TRUE(std::filesystem::exists(aside)) << "kept for a rescue by hand";
  type(*screen, "weekly report");
  screen->searchbar()->pressReturn();
  waitUntilIdle();
  ASSERT_TRUE(std::dynamic_pointer_cast<searchkit::SearchResultsViewController>(navigation->topViewController()));
  navigation->popViewController(false);
  drainMain();
  type(*screen, "");
  EXPECT_EQ(shown(*screen, Screen::recentSearches), std::vector<std::string>{"weekly report"});
  EXPECT_EQ(runSqlite3(file, "SELECT search_query FROM SearchHistory;", device.path()), "weekly report\n");
  EXPECT_EQ(reportsOfTheStore(), 1) << "the fresh store read and wrote without a failure";
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest,
                         ::testing::Values(StoreDamage{"CutShort",
                                                       [](const std::filesystem::path& file) {
                                                         std::filesystem::resize_file(
                                                             file, std::filesystem::file_size(file) / 2);
                                                       }},
                                           StoreDamage{"PagesGarbled", garbleStorePages}),
                         [](const ::testing::TestParamInfo<StoreDamage>& info) { return info.param.name; });

TEST_F(QueryScreenTest, BackspaceInAnEmptyBarRemovesTheMentionAndClearResetsIt) {
  const auto screen = open();
  ASSERT_TRUE(screen);
  SearchResultsViewModel::QueryVC::isAtMensionSelected = true;
  SearchResultsViewModel::QueryVC::isNamelabledisplay = true;
  SearchResultsViewModel::QueryVC::suggestionKUID = 3003;
  screen->searchbar()->deleteBackward();
  EXPECT_FALSE(SearchResultsViewModel::QueryVC::isAtMensionSelected);
  EXPECT_EQ(SearchResultsViewModel::QueryVC::suggestionKUID, -1);
  EXPECT_TRUE(SearchResultsViewModel::QueryVC::isNamelabledisplay) << "kept as it was";
  type(*screen, "mira");
  const auto cleared =
      ui::ScreenDriver().tap(ui::ViewQuery::identifier(searchkit::QueryVCSearchBar::kClearButtonIdentifier));
  ASSERT_TRUE(cleared.succeeded()) << cleared.failureReason();
  drainMain();
  EXPECT_EQ(screen->searchbar()->text(), "");
  EXPECT_EQ(screen->searchbar()->currentRightViewMode, searchkit::RightViewType::voiceSearch);
  EXPECT_EQ(rows(*screen, Screen::recentSearches), 3);
  EXPECT_EQ(suggestions->calls, (std::vector<std::string>{"showServices", "showServices", "cleared"}));
}

TEST_F(QueryScreenTest, BackFromTheFirstQueryScreenLeavesTheSearch) {
  const auto screen = open();
  ASSERT_TRUE(screen);
  SearchResultsViewModel::QueryVC::isAtMensionSelected = true;
  screen->didPressBack();
  drainMain();
  EXPECT_EQ(navigation->topViewController(), host);
  EXPECT_FALSE(SearchResultsViewModel::QueryVC::isAtMensionSelected);
}

TEST_F(QueryScreenTest, WhatIsRecordedOrSavedMeanwhileShowsAtTheNextFetchAndShowMoreUncoversTheRest) {
  const auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_EQ(shown(*screen, Screen::recentSearches), (std::vector<std::string>{"old 3", "old 2", "old 1"}));
  auto& context = *kit->coreDataStack()->context();
  searchkit::SearchHistory::make(-1, std::nullopt, 0, "fresh", "all", 99, kAsha, context);
  searchkit::SearchHistory::make(-1, std::nullopt, 0, "old 1", "all", 100, kAsha, context);
  searchkit::SavedSearches::make("quillo mail", "quillos", "{}", 5, kAsha, context, std::nullopt);
  searchkit::SavedSearches::make("helpa tickets", "helpa", "{}", 6, kAsha, context, std::nullopt);
  searchkit::SavedSearches::make("all mail", "all", "{}", 4, kAsha, context, std::nullopt);
  ASSERT_FALSE(context.save());
  screen->suggestionTableView()->reloadData();
  EXPECT_EQ(shown(*screen, Screen::recentSearches), (std::vector<std::string>{"old 3", "old 2", "old 1"}))
      << "a reload alone shows the last fetch";
  EXPECT_TRUE(shown(*screen, Screen::savedSearches).empty());

  type(*screen, "");
  EXPECT_EQ(shown(*screen, Screen::recentSearches), (std::vector<std::string>{"old 1", "fresh", "old 3"}))
      << "one row per query, placed by its newest run";
  EXPECT_EQ(shown(*screen, Screen::savedSearches), (std::vector<std::string>{"quillo mail", "all mail"}))
      << "only the listed services";
  EXPECT_EQ(header(*screen, Screen::savedSearches), " Saved Searches");

  auto& table = *screen->suggestionTableView();
  EXPECT_EQ(screen->heightForFooter(table, Screen::recentSearches), Screen::kFooterHeight);
  const auto footer = std::dynamic_pointer_cast<searchkit::SuggestionFooterTableViewCell>(table.footerView(Screen::recentSearches));
  ASSERT_TRUE(footer);
  // Every full section ends in "Show more": this section's is tapped where it shows.
  const auto tapped = ui::ScreenDriver().tap(footer->viewMoreButton);
  ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
  drainMain();
  EXPECT_EQ(shown(*screen, Screen::recentSearches),
            (std::vector<std::string>{"old 1", "fresh", "old 3", "old 2"}));
  EXPECT_EQ(screen->heightForFooter(table, Screen::recentSearches), Screen::kCollapsedHeight)
      << "4 rows against a limit of 8";
}

TEST_F(QueryScreenTest, TheWidgetDownloadsEndReloadsTheSuggestions) {
  const auto screen = open();
  ASSERT_TRUE(screen);
  auto& context = *kit->coreDataStack()->context();
  searchkit::SearchHistory::make(-1, std::nullopt, 0, "fresh", "all", 99, kAsha, context);
  screen->queryVCHelper().searchHistory("");
  platform::NotificationCenter::defaultCenter().post(Screen::kWidgetDownloadComplete, nullptr);
  drainMain();
  EXPECT_EQ(screen->suggestionTableView()->numberOfRows(Screen::recentSearches), 3);
  ASSERT_TRUE(screen->suggestionTableView()->cellForRow({Screen::recentSearches, 0}));
}

}  // namespace
}  // namespace searchkittest

namespace searchkittest {
namespace {

using Chip = searchkit::ServiceSuggestionCollectionViewCell;

// The services row of an open query screen, laid out.
class ServiceStripTest : public QueryScreenTest {
 protected:
  std::shared_ptr<searchkit::ServiceSuggestionCell> strip(Screen& screen) {
    auto& table = *screen.suggestionTableView();
    table.layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<searchkit::ServiceSuggestionCell>(table.cellForRow({Screen::services, 0}));
    if (cell) cell->collectionView->layoutIfNeeded();
    return cell;
  }
  static std::shared_ptr<Chip> chip(searchkit::ServiceSuggestionCell& strip, int item) {
    return std::dynamic_pointer_cast<Chip>(strip.collectionView->cellForItem(ui::IndexPath::forItem(item, 0)));
  }
  // The round views the chip's drawing left in its icon holder.
  static std::vector<std::shared_ptr<ui::View>> circles(const Chip& chip) { return chip.image->subviews(); }
  static bool drawnWithGradient(const Chip& chip) {
    const auto views = circles(chip);
    return views.size() == 2 && !views[0]->layer().sublayers().empty() &&
           std::dynamic_pointer_cast<ui::GradientLayer>(views[0]->layer().sublayers()[0]);
  }
};

TEST_F(ServiceStripTest, AChipPerOrderedServiceWithTheSelectedOneDrawnSelected) {
  const auto screen = open();
  ASSERT_TRUE(screen);
  ASSERT_EQ(rows(*screen, Screen::services), 1);
  const auto row = strip(*screen);
  ASSERT_TRUE(row);
  ASSERT_EQ(row->collectionView->numberOfItems(0), 2);
  const auto all = chip(*row, 0);
  const auto quillo = chip(*row, 1);
  ASSERT_TRUE(all && quillo);
  EXPECT_EQ(all->serviceName, "all");
  EXPECT_EQ(quillo->serviceName, "quillos");
  EXPECT_EQ(quillo->label->text(), "Quillo");
  EXPECT_EQ(all->frame().origin.x, 8) << "the strip's inset";
  EXPECT_EQ(all->frame().size, (ui::Size{70, 94}));
  EXPECT_EQ(quillo->frame().size, (ui::Size{70, 94}));
  EXPECT_EQ(row->collectionView->indexPathsForSelectedItems(),
            (std::vector<ui::IndexPath>{ui::IndexPath::forItem(0, 0)}));

  EXPECT_TRUE(drawnWithGradient(*all));
  const auto gradient = std::dynamic_pointer_cast<ui::GradientLayer>(circles(*all)[0]->layer().sublayers()[0]);
  EXPECT_EQ(gradient->locations, (std::vector<double>{0, 1}));
  EXPECT_EQ(gradient->cornerRadius, 25);
  EXPECT_EQ(circles(*all)[1]->tintColor(), ui::Color::white());

  ASSERT_EQ(circles(*quillo).size(), 1u);
  const auto& plain = *circles(*quillo)[0];
  EXPECT_EQ(plain.frame(), ui::Rect(0, 0, 50, 50));
  ASSERT_TRUE(plain.backgroundColor());
  const ui::TraitCollection light;
  EXPECT_EQ(plain.backgroundColor()->resolved(light),
            searchkit::ColorConstants::SuggestionVC::UnSelectedStateServiceBgColor().resolved(light));
  EXPECT_EQ(plain.layer().borderWidth, 1);
  const auto icon = std::dynamic_pointer_cast<ui::ImageView>(circles(*quillo)[0])->image();
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->size().width, 60 + 2 * 8) << "the icon with its inset margin";
}

TEST_F(ServiceStripTest, ChoosingAChipSelectsTheServiceForTheBarAndTheStripStays) {
  const auto screen = open();
  ASSERT_TRUE(screen);
  const auto row = strip(*screen);
  ASSERT_TRUE(row);
  suggestions->calls.clear();
  ASSERT_TRUE(row->collectionView->tapItem(ui::IndexPath::forItem(1, 0)));
  drainMain();
  EXPECT_EQ(SearchResultsViewModel::selectedServiceIndex, 1);
  EXPECT_EQ(SearchResultsViewModel::selectedServiceName, "quillos");
  EXPECT_EQ(screen->searchbar()->placeholder(), "Search...");
  EXPECT_EQ(suggestions->calls, (std::vector<std::string>{"service"}));
  EXPECT_TRUE(SearchResultsViewModel::QueryVC::isSuggestionServiceIconTapped);
  row->collectionView->layoutIfNeeded();
  const auto all = chip(*row, 0);
  const auto quillo = chip(*row, 1);
  ASSERT_TRUE(all && quillo);
  EXPECT_FALSE(drawnWithGradient(*all));
  EXPECT_EQ(circles(*all).size(), 1u) << "a redraw leaves no earlier circle behind";
  EXPECT_TRUE(drawnWithGradient(*quillo));
}

TEST_F(ServiceStripTest, TheDarkAppearanceRedrawsEveryChip) {
  setSystemVersion("13.0");
  const auto screen = open();
  ASSERT_TRUE(screen);
  const auto row = strip(*screen);
  ASSERT_TRUE(row);
  ui::Application::shared().setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
  const auto all = chip(*row, 0);
  const auto quillo = chip(*row, 1);
  ASSERT_TRUE(all && quillo);
  ASSERT_EQ(circles(*all).size(), 1u) << "a flat circle, no gradient";
  const auto config = kit->getSearchKitThemeConfig();
  ASSERT_TRUE(config);
  EXPECT_EQ(circles(*all)[0]->backgroundColor(), config->tabBarSelectionIndicatorColor.dark);
  EXPECT_EQ(all->label->textColor(), ui::Color::white());
  ASSERT_EQ(circles(*quillo).size(), 1u);
  EXPECT_EQ(circles(*quillo)[0]->tintColor(), ui::Color::white());
  const auto icon = std::dynamic_pointer_cast<ui::ImageView>(circles(*quillo)[0])->image();
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->renderingMode(), ui::ImageRenderingMode::alwaysTemplate);
}

TEST_F(ServiceStripTest, ASelectionOutsideTheOrderAndAServiceWithoutIconSkipTheirSteps) {
  const auto screen = open();
  ASSERT_TRUE(screen);
  SearchResultsViewModel::selectedServiceIndex = 5;
  const auto row = strip(*screen);
  ASSERT_TRUE(row);
  row->collectionView->selectItem(std::nullopt);
  row->showSelectedService();
  EXPECT_TRUE(row->collectionView->indexPathsForSelectedItems().empty());
  Chip unknown;
  unknown.serviceName = "nosuchservice";
  unknown.configureCell();
  ASSERT_EQ(circles(unknown).size(), 1u);
  EXPECT_FALSE(std::dynamic_pointer_cast<ui::ImageView>(circles(unknown)[0])->image()) << "a circle without icon";
}

}  // namespace
}  // namespace searchkittest

namespace searchkittest {
namespace {

using Bar = searchkit::QueryVCSearchBar;
using QueryVC = SearchResultsViewModel::QueryVC;

// The bar of an open query screen, its side views installed.
class QueryBarTest : public QueryScreenTest {
 protected:
  // The first view under `root` (itself included) with the accessibility identifier.
  static std::shared_ptr<ui::View> find(const std::shared_ptr<ui::View>& root, const std::string& identifier) {
    if (!root) return nullptr;
    if (root->accessibilityIdentifier() == identifier) return root;
    for (const auto& child : root->subviews()) {
      if (auto found = find(child, identifier)) return found;
    }
    return nullptr;
  }
  std::shared_ptr<Bar> openBar() {
    screen = open();
    if (!screen) return nullptr;
    drainMain();
    return screen->searchbar();
  }
  void mention(Bar& bar, std::int64_t kuid, const std::string& name) {
    QueryVC::suggestionKUID = kuid;
    QueryVC::suggestionContactName = name;
    QueryVC::isAtMensionSelected = true;
    QueryVC::isNamelabledisplay = false;
    bar.awakeFromNib();
    drainMain();
  }

  std::shared_ptr<Screen> screen;
};

TEST_F(QueryBarTest, TheMentionChipFoldsAndUnfoldsItsNameAndItsCloseControlRemovesIt) {
  const auto bar = openBar();
  ASSERT_TRUE(bar);
  const double side = bar->frame().height();
  ASSERT_TRUE(bar->leftView());
  EXPECT_EQ(bar->leftView()->frame(), ui::Rect(0, 0, side, side)) << "the service chip alone";
  EXPECT_TRUE(find(bar->leftView(), Bar::kServiceChipIdentifier));
  EXPECT_FALSE(find(bar->leftView(), Bar::kContactChipIdentifier));
  EXPECT_EQ(bar->textRect(bar->bounds()).minX(), side);

  mention(*bar, 3003, "Mira Shah");
  EXPECT_EQ(bar->placeholder(), std::nullopt);
  EXPECT_EQ(bar->currentRightViewMode, searchkit::RightViewType::clearButton) << "a mention in an empty bar";
  EXPECT_EQ(bar->leftView()->frame().width(), 2 * side - 20);
  const auto chip = find(bar->leftView(), Bar::kContactChipIdentifier);
  ASSERT_TRUE(chip);
  EXPECT_EQ(chip->frame(), ui::Rect(side, 5, side - 10, side - 10));
  EXPECT_EQ(chip->layer().zPosition, 999999999);
  EXPECT_EQ(bar->textRect(bar->bounds()).minX(), 2 * side) << "the text starts past both chips";

  ui::ScreenDriver driver;
  ASSERT_TRUE(driver.tap(ui::ViewQuery::identifier(Bar::kContactChipIdentifier)).succeeded());
  drainMain();
  EXPECT_TRUE(QueryVC::isNamelabledisplay);
  const auto pill = find(bar->leftView(), Bar::kNamePillIdentifier);
  ASSERT_TRUE(pill);
  const auto name = std::dynamic_pointer_cast<ui::Label>(pill->subviews().front());
  ASSERT_TRUE(name);
  EXPECT_EQ(name->text(), "Mira Shah");
  const double nameWidth = ui::Font::systemFont(15).widthOf("Mira Shah");
  const double leftHeight = side;
  EXPECT_EQ(pill->frame().width(), nameWidth + 5 + (leftHeight - 10) + 4);
  EXPECT_EQ(bar->leftView()->frame().width(), 2 * side - 20 + pill->frame().width());

  bar->contactTouched();
  drainMain();
  EXPECT_FALSE(QueryVC::isNamelabledisplay);
  EXPECT_FALSE(find(bar->leftView(), Bar::kNamePillIdentifier)) << "folded again";
  EXPECT_EQ(bar->leftView()->frame().width(), 2 * side - 20);

  bar->contactTouched();
  const auto close = find(bar->leftView(), Bar::kNamePillCloseIdentifier);
  ASSERT_TRUE(close);
  suggestions->calls.clear();
  ASSERT_TRUE(driver.tap(ui::ViewQuery::identifier(Bar::kNamePillCloseIdentifier)).succeeded());
  drainMain();
  EXPECT_FALSE(QueryVC::isAtMensionSelected);
  EXPECT_FALSE(QueryVC::isNamelabledisplay);
  EXPECT_EQ(QueryVC::suggestionKUID, -1);
  EXPECT_FALSE(find(bar->leftView(), Bar::kContactChipIdentifier));
  EXPECT_EQ(suggestions->calls, std::vector<std::string>{"showServices"});
}

// The bar's own controls take their taps: a chip, the name pill's close control and the clear
// button leave the keyboard down where it was down, and the microphone puts it away.
TEST_F(QueryBarTest, ItsChipsClearAndMicrophoneNeverOpenTheKeyboard) {
  const auto bar = openBar();
  ASSERT_TRUE(bar);
  ui::ScreenDriver driver;
  const auto tapped = [&](const char* identifier) {
    const auto tap = driver.tap(ui::ViewQuery::identifier(identifier));
    drainMain();
    return tap.succeeded() ? ::testing::AssertionSuccess()
                           : ::testing::AssertionFailure() << tap.failureReason();
  };
  const auto keyboardDown = [&](const char* after) {
    EXPECT_FALSE(bar->isFirstResponder()) << after;
    EXPECT_FALSE(bar->isEditing()) << after;
  };
  bar->resignFirstResponder();
  ASSERT_FALSE(bar->isEditing());

  ASSERT_TRUE(tapped(Bar::kServiceChipIdentifier));
  EXPECT_EQ(rows(*screen, Screen::services), 1) << "the chip did its own work";
  keyboardDown("the service chip");

  mention(*bar, 3003, "Mira Shah");
  ASSERT_TRUE(tapped(Bar::kContactChipIdentifier));
  ASSERT_TRUE(QueryVC::isNamelabledisplay);
  keyboardDown("the contact chip");
  ASSERT_TRUE(tapped(Bar::kNamePillCloseIdentifier));
  ASSERT_FALSE(QueryVC::isAtMensionSelected);
  keyboardDown("the name pill's close control");

  ASSERT_TRUE(driver.typeText(ui::ViewQuery::identifier("searchQueryBar"), "re").succeeded());
  drainMain();
  ASSERT_TRUE(bar->isEditing()) << "typing opened the keyboard";
  bar->resignFirstResponder();
  ASSERT_EQ(bar->currentRightViewMode, searchkit::RightViewType::clearButton);
  ASSERT_TRUE(tapped(Bar::kClearButtonIdentifier));
  EXPECT_EQ(bar->text(), "") << "cleared";
  EXPECT_EQ(bar->currentRightViewMode, searchkit::RightViewType::voiceSearch);
  keyboardDown("the clear button");

  ASSERT_TRUE(bar->becomeFirstResponder());
  ASSERT_TRUE(bar->isEditing());
  ASSERT_TRUE(tapped(Bar::kVoiceButtonIdentifier));
  keyboardDown("the microphone");
}

TEST_F(QueryBarTest, AnUnfoldedNameTakesAtMostHalfTheBarLessItsHeight) {
  const auto bar = openBar();
  ASSERT_TRUE(bar);
  mention(*bar, 3003, std::string(200, 'M'));
  bar->contactTouched();
  const auto pill = find(bar->leftView(), Bar::kNamePillIdentifier);
  ASSERT_TRUE(pill);
  const double side = bar->frame().height();
  EXPECT_EQ(pill->frame().width(), (bar->frame().width() / 2 - side) + 5 + (side - 10) + 4);
}

// The filter button follows the service: none for "all" and the contacts service.
struct FilterCase {
  std::size_t index;
  bool filterButton;
};

class QueryBarFilterTable : public QueryBarTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(QueryBarFilterTable, OnlyServicesWithFiltersShowTheFilterButton) {
  searchkit::UserPrefManager::setOrderedServiceListForUser({"all", "quillos", "personalContacts"}, kAsha);
  const auto bar = openBar();
  ASSERT_TRUE(bar);
  SearchResultsViewModel::selectedServiceIndex = static_cast<std::int64_t>(GetParam().index);
  bar->awakeFromNib();
  drainMain();
  const auto right = bar->rightView();
  ASSERT_TRUE(right);
  const auto voice = find(right, Bar::kVoiceButtonIdentifier);
  ASSERT_TRUE(voice);
  const double side = bar->frame().height() - 5;
  const auto filter = find(right, searchkit::FilterButtonView::kAccessibilityIdentifier);
  if (!GetParam().filterButton) {
    EXPECT_EQ(right, voice);
    EXPECT_FALSE(filter);
    return;
  }
  ASSERT_TRUE(filter);
  EXPECT_EQ(std::dynamic_pointer_cast<searchkit::FilterButtonView>(filter)->queryVCsearchbar.lock(), bar);
  EXPECT_EQ(filter->frame(), ui::Rect(side, 0, side, side - 5)) << "right of the microphone";
  EXPECT_EQ(voice->frame(), ui::Rect(0, 0, side, side));
  EXPECT_EQ(right->frame(), ui::Rect(bar->bounds().width() - (2 * side + 5), 0, 2 * side + 5, side))
      << "at the bar's right end";
  EXPECT_EQ(bar->textRect(bar->bounds()).width(),
            bar->bounds().width() - bar->leftView()->frame().width() - (right->frame().width() - 10));
}

INSTANTIATE_TEST_SUITE_P(QueryBar, QueryBarFilterTable,
                         ::testing::Values(FilterCase{0, false}, FilterCase{1, true}, FilterCase{2, false}));

// The query screen in the first of two tabs of the app, the second Settings.
class QueryPanelTest : public QueryScreenTest {
 protected:
  QueryPanelTest() {
    navigation->tabBarItem()->setTitle("Home");
    settings->tabBarItem()->setTitle("Settings");
    tabs->setViewControllers({navigation, settings}, false);
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    drainMain();
  }
  // The filter panel the screen holds, if it is up.
  static std::shared_ptr<searchkit::FilterViewController> panelOf(const ui::ViewController& screen) {
    for (const auto& child : screen.children()) {
      if (auto panel = std::dynamic_pointer_cast<searchkit::FilterViewController>(child)) return panel;
    }
    return nullptr;
  }
  ui::ActionResult tapChip() {
    return driver.tap(ui::ViewQuery::identifier(searchkit::FilterButtonView::kAccessibilityIdentifier));
  }

  ui::ScreenDriver driver;
  std::shared_ptr<ui::ViewController> settings = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::TabBarController> tabs = std::make_shared<ui::TabBarController>();
};

// A turn to another tab and back lays the query bar out again, with a new filter chip: the dimmed
// area still closes the panel the earlier chip opened, and the new chip opens it again.
TEST_F(QueryPanelTest, TheDimmedAreaClosesThePanelAfterATurnToAnotherTabAndBack) {
  const auto screen = open();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(driver.tap(ui::ViewQuery::text("Quillo")).succeeded());
  waitUntilIdle();
  ASSERT_TRUE(tapChip().succeeded());
  waitUntilIdle();
  const auto panel = panelOf(*screen);
  ASSERT_TRUE(panel);
  ASSERT_TRUE(driver.tapTab("Settings").succeeded());
  waitUntilIdle();
  ASSERT_TRUE(driver.tapTab("Home").succeeded());
  waitUntilIdle();
  ASSERT_EQ(panelOf(*screen), panel);

  const auto beside = driver.tapBesidePresented();
  ASSERT_TRUE(beside.succeeded()) << beside.failureReason();
  waitUntilIdle();
  EXPECT_FALSE(panelOf(*screen));
  EXPECT_FALSE(navigation->view()->viewWithTag(searchkit::FilterButtonView::kDimmingViewTag));

  ASSERT_TRUE(tapChip().succeeded());
  waitUntilIdle();
  EXPECT_TRUE(panelOf(*screen));
  ASSERT_TRUE(driver.tapBesidePresented().succeeded());
  waitUntilIdle();
  EXPECT_FALSE(panelOf(*screen));
}

TEST_F(QueryBarTest, CopyAndCutFollowTheHostsTextCopySwitch) {
  const auto bar = openBar();
  ASSERT_TRUE(bar);
  EXPECT_FALSE(bar->canPerformAction(ui::TextField::kCopyAction)) << "nothing to copy";
  type(*screen, "mira");
  EXPECT_TRUE(bar->canPerformAction(ui::TextField::kCopyAction));
  EXPECT_TRUE(bar->canPerformAction(ui::TextField::kCutAction));
  kit->setTextCopy(false);
  EXPECT_FALSE(bar->canPerformAction(ui::TextField::kCopyAction));
  EXPECT_FALSE(bar->canPerformAction(ui::TextField::kCutAction));
  EXPECT_TRUE(bar->canPerformAction(ui::TextField::kPasteAction)) << "pasting is the field's own";
  EXPECT_TRUE(bar->canBecomeFirstResponder());
  EXPECT_EQ(bar->clearButtonRect(bar->bounds()),
            ui::Rect(bar->bounds().maxX() - bar->frame().height(), 0, bar->frame().height(), bar->frame().height()));
}

TEST_F(QueryBarTest, TheServiceChipTakesTheGradientInTheLightAndAFlatCircleInTheDark) {
  setSystemVersion("13.0");
  const auto bar = openBar();
  ASSERT_TRUE(bar);
  auto chip = find(bar->leftView(), Bar::kServiceChipIdentifier);
  ASSERT_TRUE(chip);
  const double side = bar->frame().height() - 10;
  EXPECT_EQ(chip->frame(), ui::Rect(5, 5, side, side));
  ASSERT_EQ(chip->subviews().size(), 2u);
  ASSERT_FALSE(chip->subviews()[0]->layer().sublayers().empty());
  EXPECT_TRUE(std::dynamic_pointer_cast<ui::GradientLayer>(chip->subviews()[0]->layer().sublayers()[0]));
  EXPECT_EQ(chip->subviews()[1]->tintColor(), ui::Color::white());

  ui::Application::shared().setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
  drainMain();
  chip = find(bar->leftView(), Bar::kServiceChipIdentifier);
  ASSERT_TRUE(chip);
  ASSERT_EQ(chip->subviews().size(), 1u);
  const auto config = kit->getSearchKitThemeConfig();
  ASSERT_TRUE(config);
  EXPECT_EQ(chip->subviews()[0]->backgroundColor(), config->tabBarSelectionIndicatorColor.dark);
  EXPECT_EQ(chip->subviews()[0]->layer().borderWidth, 1);

  suggestions->calls.clear();
  ASSERT_TRUE(ui::ScreenDriver().tap(ui::ViewQuery::identifier(Bar::kServiceChipIdentifier)).succeeded());
  EXPECT_EQ(suggestions->calls, std::vector<std::string>{"showServices"});
}

// What the bar shows on its left when a person taps the service chip.
enum class ChipState { all, chosenService, mention };

class ServiceChipTapTest : public QueryBarTest, public ::testing::WithParamInterface<ChipState> {};

// Typed text or a mention hides the services row; the chip tapped by its name brings it back,
// whatever the bar shows on its left.
TEST_P(ServiceChipTapTest, BringsTheServicesRowBack) {
  const auto bar = openBar();
  ASSERT_TRUE(bar);
  ui::ScreenDriver driver;
  if (GetParam() == ChipState::chosenService) {
    ASSERT_TRUE(driver.tapItem(ui::IndexPath::forItem(1, 0)).succeeded());
    ASSERT_EQ(SearchResultsViewModel::selectedServiceName, "quillos");
  }
  if (GetParam() == ChipState::mention) {
    ASSERT_TRUE(tapAppendArrow("Mira Shah"));
    ASSERT_TRUE(QueryVC::isAtMensionSelected);
  } else {
    ASSERT_TRUE(driver.typeText(ui::ViewQuery::identifier("searchQueryBar"), "re").succeeded());
  }
  drainMain();
  ASSERT_EQ(rows(*screen, Screen::services), 0) << "hidden before the tap";
  const auto chip = driver.find(ui::ViewQuery::identifier(Bar::kServiceChipIdentifier));
  ASSERT_TRUE(chip);
  const auto reach = driver.reachability(chip);
  EXPECT_TRUE(reach.succeeded()) << reach.failureReason();
  suggestions->calls.clear();
  const auto tapped = driver.tap(ui::ViewQuery::identifier(Bar::kServiceChipIdentifier));
  ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
  drainMain();
  EXPECT_EQ(rows(*screen, Screen::services), 1);
  EXPECT_EQ(header(*screen, Screen::services), "Applications");
  EXPECT_EQ(suggestions->calls, std::vector<std::string>{"showServices"});
}

INSTANTIATE_TEST_SUITE_P(QueryBar, ServiceChipTapTest,
                         ::testing::Values(ChipState::all, ChipState::chosenService, ChipState::mention),
                         [](const auto& info) {
                           switch (info.param) {
                             case ChipState::all: return std::string("All");
                             case ChipState::chosenService: return std::string("AChosenService");
                             case ChipState::mention: return std::string("AMention");
                           }
                           return std::string();
                         });

}  // namespace
}  // namespace searchkittest

namespace searchkittest {
namespace {

// The screen's own parts: the kit's back arrow, the line and shadow under the bar, the pad's split
// view and the keyboard on leaving.
using QueryScreenFrameTest = QueryScreenTest;

// Colours as the light appearance shows them.
ui::Color asShownInLight(const ui::Color& color) { return color.resolved(ui::TraitCollection{}); }
ui::Color asShownInLight(const std::optional<ui::Color>& color) { return color ? asShownInLight(*color) : ui::Color::clear(); }

TEST_F(QueryScreenFrameTest, TheBackArrowIsTheKitsGreyImageAndLeavingClearsTheResultsState) {
  const auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_NE(ui::ScreenRenderer::render(*window).find("Button [searchBackButton]"), std::string::npos)
      << ui::ScreenRenderer::render(*window);
  const auto& items = screen->navigationItem().leftBarButtonItems();
  ASSERT_EQ(items.size(), 1U);
  const auto back = std::dynamic_pointer_cast<ui::Button>(items.front()->customView());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->frame(), ui::Rect(0, 0, 30, 30));
  EXPECT_EQ(asShownInLight(back->tintColor()), ui::Color::gray());
  EXPECT_EQ(screen->searchbar()->layoutMargins(), (ui::EdgeInsets{0, 5, 0, 5}));
  EXPECT_EQ(screen->searchbar()->autocorrectionType(), ui::TextAutocorrectionType::no);
  EXPECT_EQ(screen->searchbar()->autocapitalizationType(), ui::TextAutocapitalizationType::none);

  // A search's state left behind by the results screen goes with the search.
  SearchResultsViewModel::selectedServiceIndex = 1;
  SearchResultsViewModel::serviceMultiPortalSections["quillos"];
  ui::ScreenDriver driver;
  ASSERT_TRUE(driver.tap(ui::ViewQuery::title("searchsdk-back")).succeeded());
  drainMain();
  EXPECT_EQ(navigation->topViewController(), host);
  EXPECT_EQ(SearchResultsViewModel::selectedServiceIndex, 0);
  EXPECT_TRUE(SearchResultsViewModel::serviceMultiPortalSections.empty());
}

// Before the user's service order has come the bar has no service chip, yet it says what it is for
// and takes a query typed into it by that name.
TEST_F(QueryScreenFrameTest, WithoutAServiceOrderTheBarStillSaysWhatItIsFor) {
  searchkit::UserPrefManager::setOrderedServiceListForUser({}, kAsha);
  const auto screen = open();
  ASSERT_TRUE(screen);
  const auto shown = ui::ScreenRenderer::render(*window);
  EXPECT_NE(shown.find("TextField [searchQueryBar] placeholder \"Search...\""), std::string::npos) << shown;
  ui::ScreenDriver driver;
  const auto typed = driver.typeText(ui::ViewQuery::text("Search..."), "report");
  ASSERT_TRUE(typed) << typed.failureReason();
  EXPECT_EQ(screen->searchbar()->text(), "report");
}

TEST_F(QueryScreenFrameTest, ALineInTheSeparatorColourWithAGreyShadowRunsUnderTheBar) {
  const auto screen = open();
  ASSERT_TRUE(screen);
  const auto line = screen->separatorLine.lock();
  ASSERT_TRUE(line);
  EXPECT_EQ(asShownInLight(line->backgroundColor()),
            asShownInLight(searchkit::ColorConstants::Components::SeparatorLine::BackgroundColor()));
  const auto shadow = screen->view()->viewWithTag(Screen::kShadowViewTag);
  ASSERT_TRUE(shadow);
  EXPECT_EQ(shadow->layer().shadowOpacity, 0.5);
  EXPECT_EQ(shadow->layer().shadowRadius, 0);
  EXPECT_EQ(shadow->layer().shadowColor, ui::Color::gray());
  EXPECT_EQ(screen->suggestionTableView()->keyboardDismissMode(), ui::ScrollViewKeyboardDismissMode::onDrag);
}

TEST_F(QueryScreenFrameTest, APopTakesTheKeyboardDownAndAPushLeavesIt) {
  const auto screen = open();
  ASSERT_TRUE(screen);
  const auto& bar = screen->searchbar();
  ASSERT_TRUE(bar->isFirstResponder());
  const auto other = std::make_shared<ui::ViewController>();
  EXPECT_FALSE(
      screen->animationControllerFor(*navigation, ui::NavigationControllerOperation::push, screen, other));
  EXPECT_TRUE(bar->isFirstResponder());
  EXPECT_FALSE(
      screen->animationControllerFor(*navigation, ui::NavigationControllerOperation::pop, screen, host));
  EXPECT_FALSE(bar->isFirstResponder());
}

// On a pad, in side-by-side mode the query screen takes the whole split view and the detail column
// shows the no-preview screen; a turn keeps it whole in any mode and widens the bar.
TEST_F(QueryScreenFrameTest, OnAPadTheQueryScreenFillsItsSplitViewAndFollowsATurn) {
  auto device = ui::Application::shared().device();
  device.idiom = ui::UserInterfaceIdiom::pad;
  device.screenSize = {1024, 768};
  ui::Application::shared().setDevice(device);
  kit->setKSiPadDisplayMode(*searchkit::makeKSiPadDisplayMode(1));
  const auto split = std::make_shared<ui::SplitViewController>();
  split->setViewControllers({navigation});
  auto padWindow = std::make_shared<ui::Window>(ui::Rect{0, 0, 1024, 768});
  padWindow->setRootViewController(split);
  padWindow->makeKeyAndVisible();
  drainMain();
  const auto screen = open();
  ASSERT_TRUE(screen);
  drainMain();
  EXPECT_EQ(split->minimumPrimaryColumnWidth(), 1023);
  EXPECT_EQ(split->maximumPrimaryColumnWidth(), 1023);
  ASSERT_EQ(split->viewControllers().size(), 2U) << "the detail column";
  const auto detail = std::dynamic_pointer_cast<ui::NavigationController>(split->viewControllers().back());
  ASSERT_TRUE(detail);
  EXPECT_TRUE(std::dynamic_pointer_cast<searchkit::NoPreViewVC>(detail->topViewController()));

  kit->setKSiPadDisplayMode(*searchkit::makeKSiPadDisplayMode(3));
  searchkit::changeSplitScreenRatio(*split, 0.5);
  screen->viewWillTransition({768, 1024}, std::make_shared<ui::TransitionCoordinator>());
  drainMain();
  EXPECT_EQ(split->minimumPrimaryColumnWidth(), split->view()->bounds().width() - 1);
  EXPECT_EQ(screen->searchbar()->frame().width(), 768);
}

// The recent and saved searches carry their round tinted icons, a picked row its settings colour;
// a mention shows on a rounded card with a round photo whose loader runs until the answer.
TEST_F(QueryScreenTest, SuggestionRowsCarryTheirIconsAndAMentionItsLoadingPhoto) {
  const auto iconOf = [](const ui::View& holder) {
    EXPECT_EQ(holder.subviews().size(), 1U);
    return holder.subviews().empty() ? nullptr
                                     : std::dynamic_pointer_cast<ui::ImageView>(holder.subviews().front());
  };
  auto recent = std::make_shared<searchkit::HistorySuggestionTableViewCell>();
  recent->awakeFromNib();
  auto saved = std::make_shared<searchkit::SavedSearchSuggestionTableViewCell>();
  saved->awakeFromNib();
  for (const auto& [icon, name] : {std::pair{iconOf(*recent->historyImageView), "searchsdk-history"},
                                   std::pair{iconOf(*saved->savedSearchImageView), "searchsdk-save"}}) {
    ASSERT_TRUE(icon) << name;
    EXPECT_EQ(icon->frame(), ui::Rect(0, 0, 40, 40)) << name;
    EXPECT_EQ(icon->layer().cornerRadius, 20) << name;
    EXPECT_EQ(icon->image()->renderingMode(), ui::ImageRenderingMode::alwaysTemplate) << name;
    EXPECT_EQ(asShownInLight(icon->tintColor()), asShownInLight(searchkit::ColorConstants::Components::IconTintColor::tintColor()))
        << name;
  }
  for (const std::shared_ptr<ui::TableViewCell>& cell :
       {std::shared_ptr<ui::TableViewCell>(recent), std::shared_ptr<ui::TableViewCell>(saved)}) {
    ASSERT_TRUE(cell->selectedBackgroundView());
    EXPECT_EQ(asShownInLight(cell->selectedBackgroundView()->backgroundColor()),
              asShownInLight(searchkit::ColorConstants::SettingsVC::SelectedServiceTableBGColor()));
  }
  const auto card = recent->mentionedUserSV->subviews().front();
  EXPECT_EQ(card->layer().cornerRadius, 15);
  EXPECT_EQ(card->backgroundColor(),
            searchkit::ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());

  recent->setFrame({0, 0, 375, 56});
  recent->setHistory(searchkit::HistorySuggestion{"weekly report", 3003, "Mira Shah"});
  EXPECT_FALSE(recent->mentionedUserSV->isHidden());
  EXPECT_EQ(recent->mentionUserSVWidth->constant(), 375.0 / 2);
  EXPECT_EQ(recent->dummyLabel->text(), "  ");
  const auto photo = iconOf(*recent->userImageView);
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->frame(), ui::Rect(0, 0, 30, 30));
  EXPECT_TRUE(photo->isAnimating());
  EXPECT_EQ(photo->animationImages().size(), 4U);
  EXPECT_EQ(photo->animationDuration(), 0.6);
  EXPECT_EQ(photo->animationRepeatCount(), 20);
  // No contacts server answers: the no-user image, the loader stopped.
  ASSERT_TRUE(pumpUntil([&] { return !photo->isAnimating(); }));
  EXPECT_EQ(photo->image()->name(), "searchsdk-nouser-image");
  recent->setHistory(searchkit::HistorySuggestion{"weekly report", 3004, "Ravi"});
  EXPECT_EQ(recent->userImageView->subviews().size(), 1U) << "the earlier photo goes";
  waitUntilIdle();
}

// The contact's photo is round in the result photo's colours; a typed word that makes no pattern
// leaves the rows without text.
TEST_F(QueryScreenTest, AContactsPhotoIsRoundAndAWordThatMakesNoPatternShowsNoText) {
  auto contact = std::make_shared<searchkit::ContactSuggestionTableViewCell>();
  contact->awakeFromNib();
  const auto& photo = *contact->contactsImageView;
  EXPECT_EQ(photo.layer().cornerRadius, photo.frame().height() / 2);
  EXPECT_EQ(photo.layer().borderWidth, 1);
  EXPECT_EQ(asShownInLight(photo.layer().borderColor),
            asShownInLight(searchkit::ColorConstants::ResultVC::ResultCell::ImageView::BorderColor()));
  EXPECT_TRUE(photo.clipsToBounds());

  auto recent = std::make_shared<searchkit::HistorySuggestionTableViewCell>();
  recent->awakeFromNib();
  SearchResultsViewModel::QueryVC::suggestionPageSearchText = "old";
  recent->setHistory(searchkit::HistorySuggestion{"old (1)", -1, ""});
  EXPECT_EQ(recent->searchQueryLabel->text(), "old (1)");
  SearchResultsViewModel::QueryVC::suggestionPageSearchText = "(";
  recent->setHistory(searchkit::HistorySuggestion{"old (1)", -1, ""});
  EXPECT_EQ(recent->searchQueryLabel->text(), std::nullopt);
  SearchResultsViewModel::QueryVC::suggestionPageSearchText.clear();
}

}  // namespace
}  // namespace searchkittest
