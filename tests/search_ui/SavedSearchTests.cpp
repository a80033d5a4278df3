/*
 * Saves a search the way a person does, from the more-options sheet through the name dialog to the
 * snackbar, then checks the stored row, the search index and the events the host's listener heard.
 * Two further cases call the query-state writer and the back action directly. The writer reads the
 * query, mention and filters from static state, so a case sets these before it saves. Taps queue
 * work on the main thread, which the helpers drain before the next step. The fixture resets the
 * static state at both ends of a case, as it would otherwise leak into the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/searchindex/SearchableIndex.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/Filters/EmptyFilterResultViewModel.h"
#include "search_ui/Filters/FilterResultViewModel.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/ResultVCUseCases.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Views/KSSnackBar.h"
#include "tests/search_ui/RecordingErrorListener.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SignedInHost.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::KeloSearchKit;
using searchkit::ResultVCUseCases;
using searchkit::SearchResultsViewModel;

class SavedSearchTest : public SearchKitFixture {
 protected:
  // The results controller is pushed into a visible window before any case runs, because the sheet
  // and the dialog are presented on it. The query is set last, after the reset that would wipe it.
  SavedSearchTest() {
    SearchResultsViewModel::reset();
    ResultVCUseCases::reset();
    searchkit::KSSnackBar::reset();
    index.reset();
    startAs("1001");
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    navigation->pushViewController(results, false);
    drainMain();
    SearchResultsViewModel::ResultVC::trimmedSearchQuery = "budget";
  }
  ~SavedSearchTest() override {
    // The fault is static as well and would make the saves of later cases fail.
    platform::objectstore::ManagedObjectContext::setSaveFault(nullptr);
    // Queued work runs before the resets below, so that it cannot fill the cleared state again.
    drainMain();
    searchkit::KSSnackBar::reset();
    ResultVCUseCases::reset();
    SearchResultsViewModel::reset();
    index.reset();
  }

  // A case can call this again to change the user. The new listeners get the same recorder, so its
  // counts run on across users.
  void startAs(const std::string& kuid) {
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<SignedInAdapter>(kuid));
    KeloSearchKit::sharedInstance()->initialize(config, searchkit::SearchKitBuildType::unspecified);
    auto listeners = std::make_shared<searchkit::SearchKitEventListeners>();
    listeners->setErrorListener(errors);
    KeloSearchKit::sharedInstance()->setSearchKitEventListeners(listeners);
  }
  // Through the more-options sheet and the dialog, as a person saves.
  void saveAs(const std::string& name) {
    ResultVCUseCases::sharedInstance().moreActions(results, table, nullptr);
    drainMain();
    ASSERT_TRUE(ui::ScreenDriver().tapAlertAction("Save Search").succeeded());
    drainMain();
    auto dialog = std::dynamic_pointer_cast<ui::AlertController>(results->presentedViewController());
    ASSERT_TRUE(dialog);
    dialog->textFields().front()->setText(name);
    tapSave();
  }
  // Its title is in sentence case only where the app lists a preferred language.
  void tapSave() {
    ui::ScreenDriver driver;
    // The second title is tried only if the first tap finds nothing, so a save is not triggered
    // twice.
    ASSERT_TRUE(driver.tapAlertAction("SAVE").succeeded() || driver.tapAlertAction("Save").succeeded());
    drainMain();
  }
  // Gives nothing when no snackbar has been shown, which then fails a comparison with an expected
  // text.
  std::optional<std::string> snackbarText() const {
    const auto bar = searchkit::KSSnackBar::PreviousInst();
    return bar ? bar->messageLabel()->text() : std::nullopt;
  }
  std::vector<std::shared_ptr<platform::objectstore::ManagedObject>> stored(std::int64_t account,
                                                                             const std::string& name) {
    // Uses the lookup of the use cases themselves, limited to one account. It ignores case, as the
    // duplicate check below shows.
    return ResultVCUseCases::sharedInstance().fetchRecordsForEntity(
        "SavedSearches", account, name, *KeloSearchKit::sharedInstance()->coreDataStack()->context());
  }
  // How often the host's error listener heard of `event`.
  long told(const std::string& event) const {
    // Kept in a local variable, so that both iterators come from the same list.
    const auto events = errors->events();
    return std::count(events.begin(), events.end(), event);
  }


  std::shared_ptr<RecordingErrorListener> errors = std::make_shared<RecordingErrorListener>();
  platform::searchindex::SearchableIndex& index = platform::searchindex::SearchableIndex::defaultSearchableIndex();
  std::shared_ptr<ui::ViewController> host = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::withRootViewController(host);
  std::shared_ptr<ui::ViewController> results = std::make_shared<ui::ViewController>();
  // Plays the open tab. Its indicator names quillos, the service a saved row is expected to carry.
  std::shared_ptr<searchkit::TableViewController> table =
      std::make_shared<searchkit::TableViewController>(ui::TableViewStyle::grouped, searchkit::IndicatorInfo{"Mail", "quillos"});
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};

// The text is compared exactly, with its keys in alphabetical order and no spaces. The "filters"
// key is missing altogether when there is nothing to write, rather than being an empty list.
TEST_F(SavedSearchTest, TheQueryStateIsCompactWithPrimaryFiltersFirst) {
  using Query = searchkit::FilterResultViewModel::FilterQuery;
  struct Case {
    const char* name;
    std::string service;
    std::int64_t mentioned;
    std::optional<Query> filters;
    const char* golden;
  };
  // The all tab writes no filters although it has a sort entry. In the third row portalId and
  // emailId move ahead of isUnread and sort, and fromdate is dropped, as no date module is there
  // to give it a kind.
  const std::vector<Case> cases = {
      {"all tab, nobody mentioned", "all", -1, Query{{"sort", "sorttime"}}, R"({"mentioned_kuid":-1,"query":"budget"})"},
      {"a mention", "staffa", 42, std::nullopt,
       R"({"mentioned_kuid":42,"mentioned_name":"Zoë Ärger","query":"budget"})"},
      {"primary keys first, a later one before an earlier one, dates left out", "quillos", -1,
       Query{{"sort", "sorttime"}, {"emailId", "a@kelo.test"}, {"isUnread", true}, {"portalId", "7"},
             {"fromdate", "2026-01-01"}},
       R"({"filters":[{"type":"portalId","value":"7"},{"type":"emailId","value":"a@kelo.test"},)"
       R"({"type":"isUnread","value":true},{"type":"sort","value":"sorttime"}],"mentioned_kuid":-1,"query":"budget"})"},
      {"a filter state without a query", "helpa", -1, std::nullopt, R"({"mentioned_kuid":-1,"query":"budget"})"},
  };
  for (const auto& c : cases) {
    SearchResultsViewModel::ResultVC::KUID = c.mentioned;
    // Set for all rows, also those with a mention of -1, where the name must not appear in the
    // text.
    SearchResultsViewModel::ResultVC::contactName = "Zoë Ärger";
    auto state = std::make_shared<searchkit::EmptyFilterResultViewModel>();
    state->filterSearchQuery = c.filters;
    SearchResultsViewModel::FilterSections = {{c.service, state}};
    EXPECT_EQ(ResultVCUseCases::sharedInstance().getQueryStateJSON(c.service), c.golden) << c.name;
  }
}

// The name is two blanks: unlike an empty one it is accepted, and it is not trimmed, so the lookup
// has to use the same two blanks.
TEST_F(SavedSearchTest, ASavedSearchKeepsItsServiceStateAndTimeAndIsIndexedAfterwards) {
  SearchResultsViewModel::ResultVC::KUID = 42;
  SearchResultsViewModel::ResultVC::contactName = "Zoë";
  saveAs("  ");
  EXPECT_EQ(snackbarText(), "Search saved successfully");
  const auto rows = stored(1001, "  ");
  ASSERT_EQ(rows.size(), 1U) << "a name of blanks is saved as typed";
  const auto row = std::dynamic_pointer_cast<searchkit::SavedSearches>(rows.front());
  EXPECT_EQ(row->service_name(), "quillos");
  EXPECT_EQ(row->account_kuid(), 1001);
  EXPECT_FALSE(row->portal_id());
  EXPECT_EQ(row->query_state_json(), R"({"mentioned_kuid":42,"mentioned_name":"Zoë","query":"budget"})");
  // Indexing follows the save as background work, so the index is read only after it has finished.
  waitUntilIdle();
  EXPECT_EQ(index.items().size(), 1U);
}

// Case is ignored for letters outside ASCII too: "Ärger im Büro" and "äRGER IM BÜRO" count as one
// name.
TEST_F(SavedSearchTest, ANameDifferingOnlyInCaseIsADuplicateForTheSameUserOnly) {
  saveAs("Ärger im Büro");
  ASSERT_EQ(snackbarText(), "Search saved successfully");
  saveAs("äRGER IM BÜRO");
  EXPECT_EQ(snackbarText(), "This name already exists, please try a different name");
  // One row shows that the refused name was not stored. The spelling searched for differs from
  // both that were typed.
  EXPECT_EQ(stored(1001, "ärger im büro").size(), 1U);

  // The comparison is bound to the account, so a second user can take the same name.
  startAs("2002");
  saveAs("ÄRGER IM BÜRO");
  EXPECT_EQ(snackbarText(), "Search saved successfully");
  EXPECT_EQ(stored(2002, "Ärger im Büro").size(), 1U);
}

TEST_F(SavedSearchTest, AnEmptyNameAsksAgainWithTheDialog) {
  saveAs("");
  EXPECT_EQ(snackbarText(), "Please enter a name to save this search");
  // Without a snackbar there would be no button to tap below.
  ASSERT_TRUE(searchkit::KSSnackBar::PreviousInst());
  ASSERT_TRUE(ui::ScreenDriver().tap(ui::ViewQuery::title("RETRY")).succeeded());
  drainMain();
  EXPECT_TRUE(std::dynamic_pointer_cast<ui::AlertController>(results->presentedViewController()));
}

// Covers both halves of a failure: the new row must leave the context again, and the name typed
// must survive for the second try.
TEST_F(SavedSearchTest, AFailedSaveLeavesNothingBehindAndARetrySavesTheName) {
  platform::objectstore::ManagedObjectContext::setSaveFault(
      [](const platform::objectstore::ManagedObjectContext&) { return platform::Error("store", 1); });
  saveAs("Budget");
  EXPECT_EQ(snackbarText(), "Failed to save, please try again later");
  EXPECT_TRUE(stored(1001, "Budget").empty()) << "the insert is gone from the context";
  // Indexing runs in the background, so an index read too early would be empty in any case and
  // prove nothing.
  waitUntilIdle();
  EXPECT_TRUE(index.items().empty()) << "nothing indexed for a search that was not saved";
  EXPECT_EQ(told("failedToSaveSearch()"), 1);

  // Lifted before the retry, which would otherwise fail in the same way.
  platform::objectstore::ManagedObjectContext::setSaveFault(nullptr);
  ASSERT_TRUE(searchkit::KSSnackBar::PreviousInst());
  ASSERT_TRUE(ui::ScreenDriver().tap(ui::ViewQuery::title("RETRY")).succeeded());
  drainMain();
  auto dialog = std::dynamic_pointer_cast<ui::AlertController>(results->presentedViewController());
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->textFields().front()->text(), "Budget") << "the dialog comes back as left";
  // Saves without typing again, so the stored name can come only from the text the dialog kept.
  tapSave();
  EXPECT_EQ(snackbarText(), "Search saved successfully");
  EXPECT_EQ(stored(1001, "Budget").size(), 1U);
}

// Bytes that are not UTF-8, typed into the query or a filter or in a contact's name from the
// server, are saved as U+FFFD: the save succeeds at the first try.
TEST_F(SavedSearchTest, TextWithBytesThatAreNotUTF8IsSavedWithThemReplaced) {
  // The three bytes that encode U+FFFD in UTF-8.
  const std::string replaced = "\xEF\xBF\xBD";
  // Each case puts a bad byte in one place. The bytes FF and FE do not occur in UTF-8, and EB
  // opens a sequence of three bytes that is cut off here. One bad byte gives one replacement, and
  // the text around it stays.
  const struct {
    const char* name;
    std::string query;
    std::int64_t mentioned;
    std::string contact;
    searchkit::FilterResultViewModel::FilterQuery filters;
    std::string state;
  } cases[] = {
      {"Typed query", "bad \xff bytes", -1, "", {}, R"({"mentioned_kuid":-1,"query":"bad )" + replaced + R"( bytes"})"},
      {"Contact", "budget", 42, "Zo\xeb", {},
       R"({"mentioned_kuid":42,"mentioned_name":"Zo)" + replaced + R"(","query":"budget"})"},
      {"Filter", "budget", -1, "", {{"emailId", "a\xfe@kelo.test"}},
       R"({"filters":[{"type":"emailId","value":"a)" + replaced + R"(@kelo.test"}],"mentioned_kuid":-1,"query":"budget"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SearchResultsViewModel::ResultVC::trimmedSearchQuery = c.query;
    SearchResultsViewModel::ResultVC::KUID = c.mentioned;
    SearchResultsViewModel::ResultVC::contactName = c.contact;
    auto filters = std::make_shared<searchkit::EmptyFilterResultViewModel>();
    filters->filterSearchQuery = c.filters;
    SearchResultsViewModel::FilterSections = {{"quillos", filters}};
    // The case names double as search names and must differ, or the second save would be refused
    // as a duplicate.
    saveAs(c.name);
    EXPECT_EQ(snackbarText(), "Search saved successfully");
    const auto rows = stored(1001, c.name);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(std::dynamic_pointer_cast<searchkit::SavedSearches>(rows.front())->query_state_json(), c.state);
  }
  // The replacement happens without a report: the listener hears of neither a JSON failure nor a
  // failed save.
  EXPECT_EQ(told("jsonDeserializationFailed()"), 0);
  EXPECT_EQ(told("failedToSaveSearch()"), 0);
}

// Tab, filters and sort order are first moved off their starting values, so a back action that
// skipped one of them would be noticed.
TEST_F(SavedSearchTest, BackClearsTheSearchState) {
  SearchResultsViewModel::selectedServiceIndex = 3;
  SearchResultsViewModel::selectedServiceName = "helpa";
  SearchResultsViewModel::FilterSections["helpa"] = std::make_shared<searchkit::EmptyFilterResultViewModel>();
  SearchResultsViewModel::serviceToSortBySelectedValues["helpa"] = searchkit::SortByType::time;
  ResultVCUseCases::sharedInstance().backPress(results);
  drainMain();
  EXPECT_EQ(SearchResultsViewModel::selectedServiceIndex, 0);
  EXPECT_EQ(SearchResultsViewModel::selectedServiceName, "all");
  EXPECT_TRUE(SearchResultsViewModel::FilterSections.empty());
  EXPECT_EQ(SearchResultsViewModel::serviceToSortBySelectedValues["helpa"], searchkit::SortByType::relavance);
}

}  // namespace
}  // namespace searchkittest
