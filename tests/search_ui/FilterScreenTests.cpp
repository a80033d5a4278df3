/*
 * Drives the filter panel and checks the rows it shows, the choices it stores and the listeners it
 * tells. A test opens the panel over its own list of modules, then either taps through the
 * fixture's helpers or calls the screen's methods directly, when it has to look before the main
 * queue runs or pass arguments of its own choosing. The panel works on the same module objects
 * that the test holds, so a test may change them in place and reload the table. Choices made by
 * tapping a row take effect through the main queue and are checked after it is drained. Tests that
 * open the panel in a loop close it with tapBack() before the next round.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/Portal.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Views/FilterSearchBar.h"
#include "search_ui/Views/FilterVCViews/FilterVCCheckBox.h"
#include "search_ui/Views/FilterVCViews/FilterVCFooterView.h"
#include "search_ui/Views/FilterVCViews/FilterVCListView.h"
#include "search_ui/Views/FilterVCViews/FilterVCListViewTitle.h"
#include "search_ui/Views/FilterVCViews/FilterVCListViewTitleWithSearchBar.h"
#include "search_ui/Views/FilterVCViews/FilterVCSegmentedViewTitle.h"
#include "platform/ui/Nib.h"
#include "tests/search_ui/FilterScreenFixture.h"
#include "tests/search_ui/FilterScreenListeners.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::DateFilterType;
using searchkit::DropDownFilterModule;
using searchkit::SearchResultsViewModel;
using Titles = searchkit::I18NUtil::FilterVC;

// A module of a kind the screen does not know.
class OtherModule : public searchkit::FilterModule {};

// The panel opened over the fixture's results screen, with every per-service listener recording.
class FilterScreenTest : public FilterScreenFixture {
 protected:
  // The base constructor has already given the kit its listeners, so they can be fetched and
  // extended here. One recorder fills all six slots, which puts their calls in a single ordered
  // list.
  FilterScreenTest() {
    const auto listeners = searchkit::KeloSearchKit::sharedInstance()->searchKitEventListeners();
    listeners->setQuilloFilterActionListener(options);
    listeners->setHelpaFilterActionListener(options);
    listeners->setSalixFilterActionListener(options);
    listeners->setLorraFilterActionListener(options);
    listeners->setScriboFilterActionListener(options);
    listeners->setTriboFilterActionListener(options);
  }

  // The panel over the service's filter state, the service being the selected one.
  std::shared_ptr<searchkit::FilterViewController> open(
      const std::string& service, std::vector<std::shared_ptr<searchkit::FilterModule>> modules) {
    // Only "quillos" gets its real position. 99 lies outside the fixture's three ordered services,
    // so for the others, even "jabbro" at 2, the name alone says which service is selected.
    SearchResultsViewModel::selectedServiceIndex = service == "quillos" ? 1 : 99;
    SearchResultsViewModel::selectedServiceName = service;
    // Installed before the chip is tapped, so that the panel opens onto these modules. The three
    // members are replaced on each call and thus describe the panel opened last.
    state = install(service, std::move(modules));
    screen = tapChip();
    table = screen ? screen->tableView.lock() : nullptr;
    return screen;
  }
  // Two portals of the service stored, so that it is searched per portal.
  static void storeTwoPortals(const std::string& service) {
    // The keys are index paths, {0, 0} for "Main" and {1, 0} for "Work". The map handed over below
    // lists this one service.
    SearchResultsViewModel::PortalMap portals;
    portals[{0, 0}] = std::make_shared<searchkit::Portal>("Main", "main", ui::IndexPath{0, 0}, service);
    portals[{1, 0}] = std::make_shared<searchkit::Portal>("Work", "work", ui::IndexPath{1, 0}, service);
    SearchResultsViewModel::setServiceToPortalsValues({{service, portals}});
  }
  // What the data source draws for the row, shown or not.
  std::string rowText(int section, int row) {
    // Asks the data source directly, so the row need not be on screen. A cell of another kind and
    // a label without text both give an empty string, so a comparison with "" could not tell them
    // apart.
    const auto cell =
        std::dynamic_pointer_cast<searchkit::FilterVCListView>(screen->cellForRow(*table, {section, row}));
    return cell ? cell->NameLabel->text().value_or("") : "";
  }

  std::shared_ptr<RecordingOptionListener> options = std::make_shared<RecordingOptionListener>();
  std::shared_ptr<TestFilterState> state;
  std::shared_ptr<searchkit::FilterViewController> screen;
  std::shared_ptr<ui::TableView> table;
};

// Eight and nine options sit on either side of the point where a list gets a search bar: eight
// gives a plain title of height 100, nine a title with search of height 150. The other sections
// cover a date module, a check box and a kind the screen has no header for.
TEST_F(FilterScreenTest, EachModuleKindGetsItsHeaderRowsAndHeights) {
  auto eight = dropDown("Eight", {"a", "b", "c", "d", "e", "f", "g", "h"});
  auto nine = dropDown("Nine", {"a", "b", "c", "d", "e", "f", "g", "h", "i"});
  auto date = dateModule();
  auto box = std::make_shared<searchkit::CheckBoxFilterModule>("Flagged", "hasFlg");
  ASSERT_TRUE(open("quillos", {eight, nine, date, box, std::make_shared<OtherModule>()}));
  // Set on the modules rather than by tapping, so that both lists are open at once. The row counts
  // follow only after the reload.
  eight->isExpanded = true;
  nine->isExpanded = true;
  table->reloadData();
  // "plain" means that none of the three casts below succeeds. Each section is checked against all
  // three, so the header with search must not derive from the plain title header, or section 1
  // would fail the title check.
  enum Header { plain, title, titleWithSearch, checkBox };
  const struct {
    int section;
    double height;
    int rows;
    Header header;
  } cases[] = {{0, 100, 8, title},
               {1, 150, 9, titleWithSearch},
               {2, 100, 0, title},
               {3, 50, 0, checkBox},
               {4, 50, 0, plain}};
  ASSERT_EQ(table->numberOfSections(), 5);
  for (const auto& c : cases) {
    EXPECT_EQ(screen->heightForHeader(*table, c.section), c.height) << c.section;
    EXPECT_EQ(table->numberOfRows(c.section), c.rows) << c.section;
    const auto header = screen->viewForHeader(*table, c.section);
    EXPECT_EQ(std::dynamic_pointer_cast<searchkit::FilterVCListViewTitleWithSearchBar>(header) != nullptr,
              c.header == titleWithSearch)
        << c.section;
    EXPECT_EQ(std::dynamic_pointer_cast<searchkit::FilterVCListViewTitle>(header) != nullptr,
              c.header == title)
        << c.section;
    EXPECT_EQ(std::dynamic_pointer_cast<searchkit::FilterVCCheckBox>(header) != nullptr, c.header == checkBox)
        << c.section;
  }
  EXPECT_EQ(screen->heightForRow(*table, {0, 0}), 40);
  EXPECT_EQ(rowText(1, 8), "i");
  // Section 4 has no rows, so the table itself would not ask for this cell. Asked anyway, the data
  // source must not answer with an option row.
  const auto unknownCell = screen->cellForRow(*table, {4, 0});
  EXPECT_FALSE(std::dynamic_pointer_cast<searchkit::FilterVCListView>(unknownCell));

  // A collapsed date module shows its summary row only for the kinds that pick days.
  for (const auto kind : searchkit::allDateFilterTypes) {
    // Still collapsed here: specificDate and customRange give one row, the other six kinds none.
    // The row is a footer view, not an option row.
    date->selection_DateType = kind;
    table->reloadData();
    const bool picks = kind == DateFilterType::specificDate || kind == DateFilterType::customRange;
    EXPECT_EQ(table->numberOfRows(2), picks ? 1 : 0) << searchkit::rawValue(kind);
    if (picks) {
      EXPECT_TRUE(
          std::dynamic_pointer_cast<searchkit::FilterVCFooterView>(screen->cellForRow(*table, {2, 0})));
    }
  }
  // The loop leaves the module on the last kind, customRange, which has a summary row while
  // collapsed. Expanded, it counts just its eight options, without a ninth row for the summary,
  // and row 7 is that last kind.
  date->isExpanded = true;
  table->reloadData();
  ASSERT_EQ(table->numberOfRows(2), 8);
  const auto dateRow =
      std::dynamic_pointer_cast<searchkit::FilterVCListView>(screen->cellForRow(*table, {2, 7}));
  ASSERT_TRUE(dateRow);
  EXPECT_EQ(dateRow->dateType, DateFilterType::customRange);
}

// An empty module list still has to open a panel with its full bar, so the buttons are checked
// although the table has no sections.
TEST_F(FilterScreenTest, TheSceneHasItsBarAndAServiceWithoutModulesAnEmptyTable) {
  ASSERT_TRUE(open("jabbro", {}));
  EXPECT_EQ(table->numberOfSections(), 0);
  ASSERT_TRUE(screen->backButton.lock() && screen->resetButton.lock() && screen->applyButton.lock());
  EXPECT_EQ(screen->backButton.lock()->title(), "Filters");
  EXPECT_EQ(screen->resetButton.lock()->title(), "Reset");
  EXPECT_EQ(screen->applyButton.lock()->title(), " Apply ");
  EXPECT_EQ(table->separatorStyle(), ui::TableViewSeparatorStyle::none);
  EXPECT_EQ(table->keyboardDismissMode(), ui::ScrollViewKeyboardDismissMode::onDrag);
  EXPECT_TRUE(screen->filterVCNavigationBarView.lock() && screen->navigationBarSeparatorLine.lock());

  // Without any selected service the screen shows nothing and stores nothing.
  SearchResultsViewModel::selectedServiceName.clear();
  // The test's own pointer keeps the state object alive, but the panel can no longer find it in
  // the shared map.
  SearchResultsViewModel::FilterSections.clear();
  table->reloadData();
  EXPECT_EQ(table->numberOfSections(), 0);
  // Writes the current filter back with no service selected. An entry stored under the empty name
  // would make the map non-empty and fail the check below.
  screen->setCurrentFilter(screen->currentFilter());
  EXPECT_TRUE(SearchResultsViewModel::FilterSections.empty());
}

// The account module has ten options, enough for a header with search, and its first row is "All
// accounts". The test moves another account into that first row to prove that the choice is judged
// by its name.
TEST_F(FilterScreenTest, AllPortalsShowsThePortalModuleAloneAndIsKnownByNameNotByRow) {
  storeTwoPortals("quillos");
  auto accounts = dropDown(
      "Accounts", {"All accounts", "Main", "Work", "Home", "Spare", "Old", "New", "Shared", "Team", "Zeta"});
  auto folders = dropDown("Folders", {"Inbox", "Sent"});
  // The stored portals have the paths {0, 0} and {1, 0}, so {-1, -1} matches neither and stands
  // for all of them. It is set before opening because the panel's state is expected to reflect it.
  SearchResultsViewModel::serviceToSelectedPortalIndex["quillos"] = ui::IndexPath{-1, -1};
  ASSERT_TRUE(open("quillos", {accounts, folders}));
  // The state object is created inside open(), so this can be set only afterwards. The reload then
  // brings the table down from two modules to one section.
  state->isMultiPortalService = true;
  EXPECT_TRUE(state->isMultiPortalSelected) << "the results screen searches all portals";
  table->reloadData();
  EXPECT_EQ(table->numberOfSections(), 1);

  // Narrowed by the option search, row 0 is "Zeta": a single account, which brings the others back.
  tapHeader(0);
  // Of the ten names only "Zeta" contains "zet", so it moves up to row 0, where "All accounts"
  // stood. Code that went by the row number would take this tap for all accounts.
  screen->UpdateSearchResults("zet", 0);
  table->reloadData();
  ASSERT_EQ(rowText(0, 0), "Zeta");
  ASSERT_TRUE(table->tapRow({0, 0}));
  // The flag has already changed when the tap returns, whereas the chosen name and the section
  // count are checked after the queue has run.
  EXPECT_FALSE(state->isMultiPortalSelected);
  drainMain();
  EXPECT_EQ(accounts->selectionValueName, "Zeta");
  EXPECT_EQ(table->numberOfSections(), 2);

  // The all-accounts row, tapped, hides the others again.
  tapHeader(0);
  // Reopening the list has dropped the search, so row 0 is "All accounts" again and the same row
  // number now gives the opposite result.
  ASSERT_TRUE(table->tapRow({0, 0}));
  drainMain();
  EXPECT_TRUE(state->isMultiPortalSelected);
  EXPECT_EQ(table->numberOfSections(), 1);
}

// Follows one choice through the main queue: opening the list and storing the chosen option each
// wait for a drain, so the values are checked on both sides of it.
TEST_F(FilterScreenTest, ARowTapIsRecordedAfterTheMainQueueAndCollapsesItsList) {
  auto folders = dropDown("Folders", {"Inbox", "Sent", "Drafts"});
  ASSERT_TRUE(open("quillos", {folders, dateModule()}));
  // Pressed directly: a tap through the screen driver runs the main queue, and this looks before it runs.
  screen->TitleHeaderTapped(0, {});
  EXPECT_FALSE(folders->isExpanded) << "expanding waits for the main queue";
  drainMain();
  ASSERT_TRUE(folders->isExpanded);
  // Row 2 is "Drafts". The selection still reads "Inbox" right after the tap and changes with the
  // drain; its key becomes "drafts", the lower-cased value that dropDown() assigned.
  ASSERT_TRUE(table->tapRow({0, 2}));
  EXPECT_EQ(folders->selectionValueName, "Inbox");
  drainMain();
  EXPECT_EQ(folders->selectionValueName, "Drafts");
  EXPECT_EQ(folders->selectionValueKey, "drafts");
  EXPECT_FALSE(folders->isExpanded);
  EXPECT_EQ(table->numberOfRows(0), 0);

  // Expanded, searched, collapsed: the full list comes back with the next expansion.
  auto long_ = dropDown("Tags", {"a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1", "i1", "j1"});
  // Swaps the modules under the open panel, so section 0 now stands for the ten tags and the date
  // module is gone.
  state->filtersResultArray = {long_};
  tapHeader(0);
  screen->UpdateSearchResults("j", 0);
  EXPECT_EQ(long_->searchResults, std::vector<std::string>{"j1"});
  tapHeader(0);
  tapHeader(0);
  // A search that outlived the collapse would leave one row here, "j1", instead of ten.
  EXPECT_EQ(table->numberOfRows(0), 10);
}

// Covers two rows that yield no option: the summary row of a collapsed date module and an option
// row whose label has lost its text. Both are passed straight to didSelectRow(), and neither may
// alter a selection.
TEST_F(FilterScreenTest, ARowWithoutAnOptionOrItsTextChangesNothing) {
  auto date = dateModule();
  // Without a kind that picks days, the collapsed module would have no row 0 to select.
  date->selection_DateType = DateFilterType::customRange;
  auto folders = dropDown("Folders", {"Inbox", "Sent"});
  ASSERT_TRUE(open("quillos", {date, folders}));
  table->reloadData();
  screen->didSelectRow(*table, {0, 0});  // the date summary row
  tapHeader(1);
  // Taken from the table rather than drawn anew by the data source as rowText() does, since the
  // text has to be removed from the cell that is on display.
  const auto row = std::dynamic_pointer_cast<searchkit::FilterVCListView>(table->cellForRow({1, 1}));
  ASSERT_TRUE(row);
  row->NameLabel->setText(std::nullopt);
  screen->didSelectRow(*table, {1, 1});
  drainMain();
  EXPECT_EQ(folders->selectionValueName, "Inbox");
  // The list stays open: an ignored row does not even collapse it, unlike a row that makes a
  // choice.
  EXPECT_TRUE(folders->isExpanded);
  EXPECT_EQ(date->selection_DateType, DateFilterType::customRange);
}

// The status is set on the header's box and the change is then reported to the screen by hand. No
// drain stands between that call and the checks, which is what proves that the listener is told at
// once.
TEST_F(FilterScreenTest, TickingAQuilloBoxTellsItsListenerAtOnce) {
  const struct {
    const char* key;
    std::vector<std::string> calls;
  } cases[] = {{"hasFlg", {"quillo.didSelectSearchWithFlag"}},
               {"hasAtt", {"quillo.didSelectSearchWithAttachment"}},
               {"hasResp", {"quillo.didSelectSearchWithReply"}},
               {"other", {}}};
  for (const auto& c : cases) {
    auto box = std::make_shared<searchkit::CheckBoxFilterModule>("Box", c.key);
    ASSERT_TRUE(open("quillos", {box}));
    const auto header =
        std::dynamic_pointer_cast<searchkit::FilterVCCheckBox>(screen->viewForHeader(*table, 0));
    ASSERT_TRUE(header);
    header->checkBox->setStatus(true);
    // Cleared after opening, so that only calls set off by the tick are compared.
    options->calls.clear();
    screen->didStatusChangedIn(*header);
    // selectionStatus holds the tick made in the panel, and currentDefaultStatus stays false
    // because this test never presses Apply. The unknown key "other" is ticked just the same but
    // tells no listener.
    EXPECT_TRUE(box->selectionStatus) << c.key;
    EXPECT_EQ(options->calls, c.calls) << c.key;
    EXPECT_FALSE(box->currentDefaultStatus) << "applied only by Apply";
    tapBack();
  }
}

// Segment 0 reports "sorttime" and segment 1 "sortrel", though only when the section's module is a
// check box: the same tap over a drop-down reports nothing.
TEST_F(FilterScreenTest, TheSortSegmentOverABoxTellsTheServicesListenerTimeOrRelevance) {
  enum class Kind { box, dropDown };
  const struct {
    const char* service;
    Kind module;
    int segment;
    std::vector<std::string> calls;
  } cases[] = {{"helpa", Kind::box, 0, {"didChangeSortByOption sorttime"}},
               {"helpa", Kind::box, 1, {"didChangeSortByOption sortrel"}},
               {"tribo", Kind::box, 1, {"didChangeSortByOption sortrel"}},
               {"helpa", Kind::dropDown, 0, {}},
               // The router sends the mail service's sort to nobody.
               {"quillos", Kind::box, 0, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.service) + " segment " + std::to_string(c.segment));
    std::shared_ptr<searchkit::FilterModule> module;
    if (c.module == Kind::box) module = std::make_shared<searchkit::CheckBoxFilterModule>("Box", "hasAtt");
    if (c.module == Kind::dropDown) module = dropDown("Folders", {"Inbox", "Sent"});
    ASSERT_TRUE(open(c.service, {module}));
    // The header is loaded from its nib and wired by hand instead of being asked of the table. Its
    // section leads to the module and its delegate to the screen, so both have to be set before
    // the segment is tapped.
    const auto nib = ui::Nib::named(searchkit::FilterVCSegmentedViewTitle::kReuseIdentifier);
    ASSERT_TRUE(nib);
    const auto header = std::dynamic_pointer_cast<searchkit::FilterVCSegmentedViewTitle>(nib->instantiate().front());
    ASSERT_TRUE(header);
    header->section = 0;
    header->delegate = screen;
    options->calls.clear();
    // The person's tap on the segment; the screen driver taps no segment, the control's own tap
    // refuses what a finger could not reach.
    ASSERT_TRUE(header->SortBySelector->tapSegment(c.segment));
    EXPECT_EQ(options->calls, c.calls);
    tapBack();
  }
}

// Checks two delegates: the one of the pop gesture, which the panel takes for itself on opening,
// and the one of the navigation controller, which it may clear on closing only if it holds that
// role itself.
TEST_F(FilterScreenTest, SwipeBackIsRefusedWhileThePanelIsUpAndTheSearchScreenKeepsItsDelegateRole) {
  ASSERT_TRUE(open("quillos", {dropDown("Folders", {"Inbox", "Sent"})}));
  const auto pop = navigation->interactivePopGestureRecognizer();
  ASSERT_EQ(pop->delegate(), std::static_pointer_cast<ui::GestureRecognizerDelegate>(screen));
  // Set after opening, so the search screen is the delegate while the panel closes and must still
  // be so afterwards.
  navigation->setDelegate(std::weak_ptr<ui::NavigationControllerDelegate>(searchScreen));
  EXPECT_FALSE(screen->gestureRecognizerShouldBegin(*pop));

  tapBack();
  EXPECT_FALSE(shownScreen());
  // The closed panel can still be asked, because the test's screen member keeps it alive.
  EXPECT_TRUE(screen->gestureRecognizerShouldBegin(*pop));
  EXPECT_EQ(navigation->delegate(), std::static_pointer_cast<ui::NavigationControllerDelegate>(searchScreen));

  // Had the panel become the delegate, it would leave none behind.
  ASSERT_TRUE(open("quillos", {dropDown("Folders", {"Inbox", "Sent"})}));
  navigation->setDelegate(std::weak_ptr<ui::NavigationControllerDelegate>(screen));
  tapBack();
  // The delegate is held weakly, but the test still owns the panel, so the reference would not
  // expire by itself. A null here means that the panel was taken out on closing.
  EXPECT_FALSE(navigation->delegate());
}

// The listener and the dependent list rebuild each option choice sets off.
TEST_F(FilterScreenTest, AChoiceTellsTheServicesListenerByTitleThenByKey) {
  // Each row gives a service, a module title, a server key, the chosen value and the exact calls
  // expected. The same title can lead elsewhere: "Search in" reports a file type for "documents",
  // a search-in change for "tribo" and nothing for "salix". Values that are not numbers, such as
  // "x17" and "p5", tell the same listener as numeric ones.
  const struct {
    const char* service;
    std::string title;
    const char* key;
    const char* value;
    std::vector<std::string> calls;
  } cases[] = {
      {"quillos", Titles::Quillo::Modules::account(), "accId", "17", {"quillo.didChangeQuilloAccount"}},
      {"quillos", Titles::Quillo::Modules::account(), "accId", "x17", {"quillo.didChangeQuilloAccount"}},
      {"jabbro", Titles::Quillo::Modules::account(), "accId", "17", {}},
      {"helpa", Titles::Helpa::Modules::portals(), "portalId", "5", {"helpa.didChangeHelpaPortal"}},
      {"helpa", Titles::Helpa::Modules::portals(), "portalId", "p5", {"helpa.didChangeHelpaPortal"}},
      {"rereverov", Titles::Rereverov::Modules::orgs(), "orgId", "x", {}},
      {"ledgr", "Organizations", "ledgr_org_id", "x", {}},
      {"billr", "Organizations", "billr_org_id", "x", {}},
      {"helpa", "Departments", "deptId", "3", {"helpa.didChangeHelpaDepartment"}},
      {"salix", "Modules", "moduleName", "Leads", {"salix.didChangeSalixModule"}},
      {"tribo", "Modules", "moduleId", "2", {"helpa.didChangeHelpaModule"}},
      {"lorra", "Wikis", "lorraId", "8", {"lorra.didChnageLorraPortal"}},
      {"documents", "Owner", "ownerType", "me", {"scribo.didChangeOwnershipType"}},
      {"tribo", "Search in", "searchin", "all", {"didChangeSearchInOption"}},
      {"documents", "Search in", "searchin", "all", {"scribo.didChangeFileType"}},
      {"quillos", "Search in", "searchin", "all", {"didChangeSearchInOption"}},
      {"salix", "Search in", "searchin", "all", {}},
      {"tribo", "Portals", "triboId", "4", {"tribo.didChangeTriboPortal"}},
      {"quillos", "Folders", "folderId", "9", {"quillo.didChangeFolder"}},
      {"quillos", "Tags", "labelId", "9", {"quillo.didChangeTag"}},
      {"quillos", "Other", "other", "9", {}},
  };
  for (const auto& c : cases) {
    const auto module = dropDown(c.title, {"All", "Chosen"});
    // Replaces the defaults from dropDown(), so that "Chosen" is sent as, for example, "17" rather
    // than "chosen".
    module->serverKey = c.key;
    module->filterNameServerValuePairs["Chosen"] = c.value;
    ASSERT_TRUE(open(c.service, {module})) << c.service;
    options->calls.clear();
    // A choice in a closed drop-down is ignored, so the list has to be open before the call below.
    module->isExpanded = true;
    // The module has two options, so row 3 does not exist: the choice is taken from the name, not
    // from the row. It is stored by the time the call returns, without a drain.
    screen->didDropTableViewCellSelected({0, 3}, "Chosen", table, std::nullopt);
    EXPECT_EQ(module->selectionValueName, "Chosen") << c.service << " " << c.key;
    EXPECT_EQ(module->selectionValueKey, c.value) << c.service << " " << c.key;
    EXPECT_EQ(options->calls, c.calls) << c.service << " " << c.key;
    tapBack();
  }
}

// The drop-down starts closed, so a choice that arrives for it late has to be dropped without
// telling a listener.
TEST_F(FilterScreenTest, AStaleTapOnAClosedListAndADateRowTakeTheirOwnWays) {
  auto folders = dropDown("Folders", {"Inbox", "Sent"});
  auto date = dateModule();
  // Two date modules differ only in their title. The one bearing the kit's own date title takes
  // the choice, while the one named "Created" keeps all days.
  date->filterName = Titles::Date::dateModuleName();
  auto otherDate = dateModule();
  otherDate->filterName = "Created";
  ASSERT_TRUE(open("quillos", {folders, date, otherDate}));
  screen->didDropTableViewCellSelected({0, 0}, "Sent", table, std::nullopt);
  EXPECT_EQ(folders->selectionValueName, "Inbox");
  EXPECT_TRUE(options->calls.empty());

  // This module is closed as well, yet the choice counts: date rows do not go through the check
  // that stopped the drop-down above.
  screen->didDropTableViewCellSelected({1, 0}, "Today", table, DateFilterType::today);
  EXPECT_EQ(date->selection_DateType, DateFilterType::today);
  EXPECT_EQ(options->calls, std::vector<std::string>{"didSelectDateRangeOptions"});
  screen->didDropTableViewCellSelected({2, 0}, "Today", table, DateFilterType::today);
  EXPECT_EQ(otherDate->selection_DateType, DateFilterType::allDays) << "only the date-range module";
}

// Choosing the location "Team" (value "t1") should touch the dependent folder list in the
// enterprise edition and leave it alone in the team edition.
TEST_F(FilterScreenTest, AVaultoLocationChoiceRebuildsFoldersOnlyInTheEnterpriseEdition) {
  const struct {
    searchclient::VaultoEdition edition;
    bool rebuilt;
  } cases[] = {{searchclient::VaultoEdition::enterprise, true}, {searchclient::VaultoEdition::team, false}};
  for (const auto& c : cases) {
    // Stored for the signed-in account before the panel opens, so that the choice below is handled
    // under this edition.
    searchkit::UserPrefManager::set(c.edition, kAccount);
    auto locations = dropDown(Titles::Vaulto::Modules::locations(), {"All", "Team"});
    locations->filterNameServerValuePairs["Team"] = "t1";
    auto folders = dropDown(Titles::Vaulto::Modules::teamFolders(), {"Old"});
    ASSERT_TRUE(open("vaulto", {locations, folders}));
    locations->isExpanded = true;
    screen->didDropTableViewCellSelected({0, 0}, "Team", table, std::nullopt);
    // The team's folders replace the old list, which goes when the team has none.
    const auto& modules = state->filtersResultArray;
    // A rebuild shows in one of two ways: the folder module is gone from the list, or it is still
    // there with options other than {"Old"}. In the team edition it must be kept with "Old"
    // untouched, which makes the expression false.
    const bool kept = std::find(modules.begin(), modules.end(), folders) != modules.end();
    EXPECT_EQ(!kept || folders->filtersBackUp != std::vector<std::string>{"Old"}, c.rebuilt)
        << static_cast<int>(c.edition);
    tapBack();
  }
}

}  // namespace
}  // namespace searchkittest
