/*
 * Opens the filter panel over the results screen, changes choices in its modules and checks what
 * Apply, Reset, Back and loading do with them. Choices live in the modules, the request filter and
 * its flags in the installed filter state, and the selected portal, sort and paging in static maps
 * of the results view model. Apply carries choices into the state and the maps, Reset clears the
 * request filter but keeps the applied choices, and Back restores those applied choices. Because
 * the maps are static, tests that loop over portal cases reset them and store the accounts again
 * before opening a panel.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/Portal.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "tests/search_ui/FilterScreenFixture.h"
#include "tests/support/ShownView.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::DateFilterType;
using searchkit::FilterButtonState;
using searchkit::FilterButtonView;
using State = searchkit::SearchResultsViewModel;
using FilterQuery = searchkit::FilterResultViewModel::FilterQuery;
using Titles = searchkit::I18NUtil::FilterVC;

// The panel over the fixture's results screen, on the service's tab.
class FilterApplyTest : public FilterScreenFixture {
 protected:
  // Sets the static selection first, because the chip reads it when tapped. Index 1 is the quillos
  // tab; 99 lies past the tabs, so another service is found by its name. The result is null when
  // the panel did not open.
  std::shared_ptr<searchkit::FilterViewController> open(
      const std::string& service, std::vector<std::shared_ptr<searchkit::FilterModule>> modules) {
    State::selectedServiceIndex = service == "quillos" ? 1 : 99;
    State::selectedServiceName = service;
    state = install(service, std::move(modules));
    screen = tapChip();
    return screen;
  }
  // The mail accounts "Main" (3) and "Work" (4) stored, so that mail is searched per account.
  static void storeTwoAccounts() {
    // The map key repeats the index path held by the portal, so {1, 0} leads to Work. Two entries
    // are what make quillos a portal service in these tests.
    State::PortalMap portals;
    portals[{0, 0}] = std::make_shared<searchkit::Portal>("Main", "3", ui::IndexPath{0, 0}, "quillos");
    portals[{1, 0}] = std::make_shared<searchkit::Portal>("Work", "4", ui::IndexPath{1, 0}, "quillos");
    State::setServiceToPortalsValues({{"quillos", portals}});
  }
  // The names argument sets the options on show, while the name-to-value pairs are fixed. Gone has
  // the value 9 but no stored portal, which gives a choice that matches no account.
  static std::shared_ptr<searchkit::DropDownFilterModule> accounts(const std::vector<std::string>& names) {
    auto module = dropDown(Titles::Quillo::Modules::account(), names);
    module->serverKey = "accId";
    module->filterNameServerValuePairs = {{"All accounts", "0"}, {"Main", "3"}, {"Work", "4"}, {"Gone", "9"}};
    return module;
  }
  // Expects the tap to succeed and then drains the main queue, so callers see the finished state.
  // It needs an open panel, since it dereferences the button.
  void apply() {
    const auto tapped = testsupport::tapByName(*screen->applyButton.lock());
    EXPECT_TRUE(tapped.succeeded()) << tapped.failureReason();
    drainMain();
  }
  // Closed takes three things together: no panel shown, no dimming view under the search screen,
  // and the chip switched off.
  bool closed() const {
    return !shownScreen() && !searchScreen->view()->viewWithTag(FilterButtonView::kDimmingViewTag) &&
           chip->filterButtonState == FilterButtonState::off;
  }

  // State returned by the latest install(); each open() replaces it, so read it after opening.
  std::shared_ptr<TestFilterState> state;
  std::shared_ptr<searchkit::FilterViewController> screen;
};

// Checks what Apply writes for each kind of account choice. Work has the value 4 and a stored
// portal at {1, 0}, so it gives the filter accId=4, that index and that portal. All accounts gives
// the index {-1, -1}, no portal and no filter at all.
TEST_F(FilterApplyTest, ApplyOnAPortalServiceStoresThePortalChoiceAndItsFilter) {
  const struct {
    const char* chosen;
    bool allPortals;
    // Absent means the index is not checked for this row, whereas an absent portal below means
    // that no entry may exist.
    std::optional<ui::IndexPath> index;
    std::optional<std::string> portal;
    std::optional<FilterQuery> filter;
  } cases[] = {
      {"All accounts", true, ui::IndexPath{-1, -1}, std::nullopt, std::nullopt},
      {"Work", false, ui::IndexPath{1, 0}, "Work", FilterQuery{{"accId", "4"}}},
      {"Gone", false, std::nullopt, std::nullopt, FilterQuery{{"accId", "9"}}},
  };
  for (const auto& c : cases) {
    State::reset();
    storeTwoAccounts();
    // Sort and start offset get values other than the expected ones, so the checks below prove
    // that Apply cleared the first and restored the second.
    State::serviceToSortBySelectedValues["quillos"] = searchkit::SortByType::time;
    State::serviceToStartSet["quillos"] = 5;
    auto module = accounts({"All accounts", "Main", "Work"});
    ASSERT_TRUE(open("quillos", {module, dateModule()})) << c.chosen;
    // The choice is written into the module directly. Name and server value must be set together,
    // as the name decides the portal and the value goes into the filter.
    module->selectionValueName = c.chosen;
    module->selectionValueKey = module->filterNameServerValuePairs[c.chosen];
    // Leaves just the notifications caused by the Apply that follows.
    listener->applies.clear();
    apply();
    EXPECT_EQ(state->isMultiPortalSelected, c.allPortals) << c.chosen;
    EXPECT_EQ(state->filterSearchQuery, c.filter) << c.chosen;
    EXPECT_EQ(state->isFilterApplied, !c.allPortals) << c.chosen;
    const auto index = State::serviceToSelectedPortalIndex.find("quillos");
    if (c.index) {
      ASSERT_NE(index, State::serviceToSelectedPortalIndex.end()) << c.chosen;
      EXPECT_EQ(index->second, *c.index) << c.chosen;
    }
    const auto portal = State::serviceToSelectedPortalValue.find("quillos");
    EXPECT_EQ(portal != State::serviceToSelectedPortalValue.end(), c.portal.has_value()) << c.chosen;
    if (c.portal && portal != State::serviceToSelectedPortalValue.end()) {
      EXPECT_EQ(portal->second->pName(), *c.portal);
    }
    EXPECT_FALSE(State::serviceToSortBySelectedValues.count("quillos")) << "mail has no sort of its own";
    // Compared with the utility's default table rather than a literal, so the test follows a
    // change of the default paging.
    EXPECT_EQ(State::serviceToStartSet["quillos"],
              searchkit::MultiPortalUtil::serviceToStartSetDefaultValues().at("quillos"))
        << "the results screen's tab starts again";
    EXPECT_EQ(module->currentDefaultSelectionValueName, c.chosen) << "applied";
    EXPECT_EQ(listener->applies, std::vector<std::string>{"quillos"});
    EXPECT_TRUE(closed()) << c.chosen;
    EXPECT_TRUE(State::ResultVC::isFilterEnabled);
  }
}

// Server values are percent-encoded for the request: a space becomes %20 and a slash %2F, while
// the ampersand stays as it is. The department value 0 stands for all departments and leaves the
// filter absent.
TEST_F(FilterApplyTest, StaffaSendsItsDepartmentEncodedAndNothingForAllDepartments) {
  // Absent switches the module to the server key searchin with the value all, which is sent
  // although it also covers everything; dropping the filter is tied to the value 0.
  const struct {
    std::optional<std::string> department;
    std::optional<FilterQuery> filter;
  } cases[] = {{"0", std::nullopt},
               {"Sales Team", FilterQuery{{"deptName", "Sales%20Team"}}},
               {"R&D/Ops", FilterQuery{{"deptName", "R&D%2FOps"}}},
               {std::nullopt, FilterQuery{{"searchin", "all"}}}};
  for (const auto& c : cases) {
    auto module = dropDown("Departments", {"All", "Chosen"});
    module->serverKey = c.department ? "deptName" : "searchin";
    module->filterNameServerValuePairs["Chosen"] = c.department.value_or("all");
    ASSERT_TRUE(open("staffa", {module}));
    module->selectionValueName = "Chosen";
    module->selectionValueKey = module->filterNameServerValuePairs["Chosen"];
    apply();
    EXPECT_EQ(state->filterSearchQuery, c.filter) << c.department.value_or("none");
  }
}

// For a portal service the account module alone decides the flag, so a ticked box and a date of
// today leave it false. Without stored accounts, a change in any of the three modules sets it.
TEST_F(FilterApplyTest, TheAppliedFlagComparesKindsAndOnlyThePortalModuleOfAPortalService) {
  const struct {
    const char* why;
    bool portalService;
    const char* account;
    DateFilterType kind;
    bool ticked;
    bool applied;
  } cases[] = {
      {"all defaults", false, "All accounts", DateFilterType::allDays, false, false},
      {"another account", false, "Work", DateFilterType::allDays, false, true},
      {"custom range", false, "All accounts", DateFilterType::customRange, false, true},
      {"ticked", false, "All accounts", DateFilterType::allDays, true, true},
      {"portal service, others changed", true, "All accounts", DateFilterType::today, true, false},
      {"portal service, account changed", true, "Work", DateFilterType::allDays, false, true},
  };
  for (const auto& c : cases) {
    // Clears the accounts of an earlier row; otherwise a later row without accounts would still
    // count as a portal service.
    State::reset();
    if (c.portalService) storeTwoAccounts();
    auto module = accounts({"All accounts", "Main", "Work"});
    auto date = dateModule();
    auto box = std::make_shared<searchkit::CheckBoxFilterModule>("Flagged", "hasFlg");
    ASSERT_TRUE(open("quillos", {module, date, box})) << c.why;
    module->selectionValueName = c.account;
    date->selection_DateType = c.kind;
    box->selectionStatus = c.ticked;
    // Called directly, so the flag is computed from the current choices without applying them.
    screen->updateFilterNotificationStatus();
    EXPECT_EQ(state->isFilterApplied, c.applied) << c.why;
    // The panel has to be closed before the next row can tap the chip again.
    tapBack();
  }
  // Dates chosen without a change of kind do not count.
  auto date = dateModule();
  // Default and selection are both today and only the start date differs, so the comparison of
  // kinds finds no change.
  date->defaultSelection_DateType = DateFilterType::today;
  date->selection_DateType = DateFilterType::today;
  date->selection_FromDateValueKey = "1-1-2020";
  ASSERT_TRUE(open("quillos", {date}));
  screen->updateFilterNotificationStatus();
  EXPECT_FALSE(state->isFilterApplied);
}

// Stored accounts are not enough: the first module must be the portal list. Here it is a check
// box, so the filter is built from the box as for a service without portals.
TEST_F(FilterApplyTest, APortalServiceWithoutAPortalListFirstIsReadAsOneWithout) {
  storeTwoAccounts();
  auto box = std::make_shared<searchkit::CheckBoxFilterModule>("Flagged", "hasFlg");
  // Starts from the index for all portals, to show that opening the panel puts the default index
  // back.
  State::serviceToSelectedPortalIndex["quillos"] = ui::IndexPath{-1, -1};
  ASSERT_TRUE(open("quillos", {box}));
  EXPECT_FALSE(state->isMultiPortalSelected);
  EXPECT_EQ(State::serviceToSelectedPortalIndex["quillos"],
            searchkit::MultiPortalUtil::serviceToSelectedPortalDefaultValues().at("quillos"));
  box->selectionStatus = true;
  apply();
  EXPECT_TRUE(state->isFilterApplied);
  // The box sends the boolean true, not a text, under its server key.
  EXPECT_EQ(state->filterSearchQuery, (FilterQuery{{"hasFlg", true}}));
}

// Follows one choice through Apply, Reset and Back. Sent is applied, Drafts is chosen but not
// applied, Reset shows Inbox, and Back returns to Sent because the applied choice was never
// overwritten.
TEST_F(FilterApplyTest, ResetEmptiesTheFilterAndBackBringsTheAppliedChoicesBack) {
  auto folders = dropDown("Folders", {"Inbox", "Sent", "Drafts"});
  auto box = std::make_shared<searchkit::CheckBoxFilterModule>("Flagged", "hasFlg");
  ASSERT_TRUE(open("quillos", {folders, box}));
  folders->selectionValueName = "Sent";
  folders->selectionValueKey = "sent";
  apply();
  ASSERT_EQ(state->filterSearchQuery, (FilterQuery{{"key", "sent"}}));

  ASSERT_TRUE(tapChip());
  folders->selectionValueName = "Drafts";
  box->selectionStatus = true;
  // Apply closed the first panel, so the one now on show must be fetched before its Reset button
  // is used.
  screen = shownScreen();
  ASSERT_TRUE(testsupport::tapByName(*screen->resetButton.lock()).succeeded());
  drainMain();
  EXPECT_FALSE(state->filterSearchQuery);
  EXPECT_EQ(folders->selectionValueName, "Inbox");
  EXPECT_FALSE(box->selectionStatus);
  EXPECT_EQ(folders->currentDefaultSelectionValueName, "Sent") << "applied choices wait for Apply";
  EXPECT_EQ(listener->resets, std::vector<std::string>{"quillos"});
  EXPECT_EQ(shownScreen(), screen) << "the panel stays";

  // Expanded on purpose, so that Back can be seen to collapse the section.
  folders->isExpanded = true;
  tapBack();
  EXPECT_EQ(folders->selectionValueName, "Sent");
  EXPECT_FALSE(folders->isExpanded);
  EXPECT_FALSE(state->filterSearchQuery) << "the request filter stays absent until the next Apply";
  EXPECT_EQ(listener->applies, std::vector<std::string>{"quillos"}) << "Back tells nobody";
  EXPECT_TRUE(closed());
}

// On loading, the portal selected on the results screen overrides the module's own choice. With
// Main applied and Work selected outside, both the current and the applied choice become Work. A
// portal that is not among the options leaves Main in place.
TEST_F(FilterApplyTest, LoadingTakesThePortalOfTheResultsScreenAndReloadsAfterAPause) {
  const struct {
    const char* why;
    std::optional<ui::IndexPath> index;
    const char* portal;
    bool allPortals;
    const char* chosen;
  } cases[] = {
      {"all portals", ui::IndexPath{-1, -1}, nullptr, true, "All accounts"},
      {"a portal", ui::IndexPath{1, 0}, "Work", false, "Work"},
      {"a portal without an option", ui::IndexPath{1, 0}, "Other", false, "Main"},
      {"a portal of no number", ui::IndexPath{1, 0}, "Odd", false, "Odd"},
  };
  for (const auto& c : cases) {
    State::reset();
    storeTwoAccounts();
    if (c.index) State::serviceToSelectedPortalIndex["quillos"] = *c.index;
    if (c.portal)
      State::serviceToSelectedPortalValue["quillos"] =
          std::make_shared<searchkit::Portal>(c.portal, "x", *c.index, "quillos");
    auto module = accounts({"All accounts", "Main", "Work", "Odd"});
    module->filterNameServerValuePairs["Odd"] = "odd";
    // Main is both chosen and applied beforehand, so any other name after opening must come from
    // the results screen.
    module->selectionValueName = module->currentDefaultSelectionValueName = "Main";
    module->selectionValueKey = module->currentDefaultSelectionValuekey = "3";
    auto folders = dropDown(Titles::Quillo::Modules::folder(), {"Inbox", "Sent"});
    ASSERT_TRUE(open("quillos", {module, folders})) << c.why;
    EXPECT_EQ(state->isMultiPortalSelected, c.allPortals) << c.why;
    EXPECT_EQ(module->selectionValueName, c.chosen) << c.why;
    EXPECT_EQ(module->currentDefaultSelectionValueName, c.chosen) << c.why;
    // The server value has to move with the name; otherwise the next request would carry the old
    // account.
    EXPECT_EQ(module->selectionValueKey, module->filterNameServerValuePairs[c.chosen]) << c.why;
    tapBack();
  }

  // The synced table shows what changed meanwhile 0.3 s after loading, even once the panel went.
  State::reset();
  storeTwoAccounts();
  State::serviceToSelectedPortalIndex["quillos"] = ui::IndexPath{1, 0};
  State::serviceToSelectedPortalValue["quillos"] =
      std::make_shared<searchkit::Portal>("Work", "4", ui::IndexPath{1, 0}, "quillos");
  auto folders = dropDown("Labels", {"Red", "Blue"});
  ASSERT_TRUE(open("quillos", {accounts({"All accounts", "Main", "Work"}), folders}));
  // Holding the table keeps it alive for the row counts below, since the panel exposes it through
  // a weak pointer.
  const auto table = screen->tableView.lock();
  // Expanded after loading without telling the table, so its row count stays 0 until the delayed
  // reload.
  folders->isExpanded = true;
  advance(std::chrono::milliseconds(299));
  EXPECT_EQ(table->numberOfRows(1), 0);
  advance(std::chrono::milliseconds(1));
  // Section 1 is the second module, whose two options, Red and Blue, now show as rows.
  EXPECT_EQ(table->numberOfRows(1), 2);
}

// Apply must also work when the panel's host is no search screen: the filter is stored, the
// listener told once and the chip switched off.
TEST_F(FilterApplyTest, ApplyFromANonSearchHostStoresTheFilterAndTellsTheHostWithoutSearching) {
  auto folders = dropDown("Folders", {"Inbox", "Sent"});
  ASSERT_TRUE(open("quillos", {folders}));
  // Moved into a plain screen: the panel's host is now neither search screen nor navigation.
  // Taken out first: an open filter panel keeps its place against a new root.
  auto plain = std::make_shared<ui::ViewController>();
  screen->view()->removeFromSuperview();
  window->setRootViewController(plain);
  plain->view()->addSubview(screen->view());
  State::ResultVC::isFilterEnabled = false;
  folders->selectionValueName = "Sent";
  folders->selectionValueKey = "sent";
  apply();
  EXPECT_EQ(state->filterSearchQuery, (FilterQuery{{"key", "sent"}}));
  EXPECT_EQ(listener->applies, std::vector<std::string>{"quillos"});
  EXPECT_EQ(chip->filterButtonState, FilterButtonState::off);
}

}  // namespace
}  // namespace searchkittest
