#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/TokenStore.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchScript.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/Filters/CheckBoxFilterModule.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/DateFilterType.h"
#include "search_ui/Filters/DropDownFilterModule.h"
#include "search_ui/Filters/FilterButtonView.h"
#include "search_ui/Filters/FilterViewController.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/SearchResults/ResultVCUseCases.h"
#include "search_ui/SearchResults/SearchResultsErrorMessage.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Utils/DateUtils.h"
#include "search_ui/Views/FilterVCViews/DatePickerView.h"
#include "search_ui/Views/FilterVCViews/FilterVCCheckBox.h"
#include "search_ui/Views/FilterVCViews/FilterVCTitleHeader.h"
#include "search_ui/Views/SectionHeaders/SinglePortalHeaderView.h"
#include "tests/search_ui/FilterScreenListeners.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/LocalSearchHost.h"
#include "tests/support/ControlAudit.h"
#include "tests/support/ShownView.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using State = searchkit::SearchResultsViewModel;

constexpr std::int64_t kFilterRoadUser = 1002;
constexpr const char* kFilterRoadQuery = "report";

// The console's lines while it lives, from whichever thread writes them.
class CapturedConsole {
 public:
  CapturedConsole() {
    platform::Console::setSink([this](std::string_view line) {
      std::lock_guard lock(mutex_);
      lines_.emplace_back(line);
    });
  }
  ~CapturedConsole() { platform::Console::setSink({}); }
  CapturedConsole(const CapturedConsole&) = delete;
  CapturedConsole& operator=(const CapturedConsole&) = delete;

  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Ravi Kumar, whose sample chats are of two modules and whose widget data lists one of the two
// organisations the search server has books of, searching from a host that enables both services.
class FilterRoadTest : public testsupport::LocalKeloFixture {
 protected:
  FilterRoadTest() {
    installHostPointingAtLocalSearch(device.path());
    resetSearchProcessState();
    State::reset();
    localkelo::SampleSearchData::seed(kelo.searchService());
    searchkit::SearchKitConfig::setEnabledServices({"jabbro", "ledgr", "quillos", "staffa"});
    kelo.accountsService().tokens().addAccessToken(
        {"1002",
         "filters-token",
         clock->nowMilliseconds() + 3'600'000,
         {"kelosearch.searchapi.READ", "KeloJabbro.Channels.READ", "KeloLedgr.invoices.READ",
          "keloquillo.search.READ", "kelostaffa.employee.READ"}});
    kit = searchkit::KeloSearchKit::sharedInstance();
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(adapter);
    kit->initialize(config, searchkit::SearchKitBuildType::unspecified);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    kit->prefetchSearchWidgetData();
    EXPECT_TRUE(
        pumpUntil([] { return searchkit::UserPrefManager::isWidgetDataDownloadCompleted(kFilterRoadUser); }));
    waitUntilIdle();
    searchkit::UserPrefManager::setOrderedServiceListForUser({"all", "jabbro", "ledgr"}, kFilterRoadUser);
  }
  ~FilterRoadTest() override {
    waitUntilIdle();
    State::reset();
    resetSearchProcessState();
    platform::Bundle::resetMain();
  }

  // The results of the query, opened on the service's tab from the query screen.
  std::shared_ptr<searchkit::SearchResultsViewController> search(const std::string& service) {
    searchkit::UserPrefManager::setDefaultServiceForUser(service, kFilterRoadUser);
    kit->openSearchUI(host, nullptr);
    waitUntilIdle();
    State::QueryVC::suggestionPageSearchText = kFilterRoadQuery;
    kit->presentResultVC(false);
    waitUntilIdle();
    return std::dynamic_pointer_cast<searchkit::SearchResultsViewController>(navigation->topViewController());
  }
  // The filters of the last search that asked for the service.
  nlohmann::json lastFiltersOf(const std::string& service) {
    const auto filters = kelo.searchService().searchFilters();
    std::optional<nlohmann::json> last;
    std::size_t at = 0;
    for (const auto& request : kelo.search().requests()) {
      if (request.path != localkelo::SearchService::kSearchPath) continue;
      const auto services = localkelo::SearchService::queryParameters(request)["services_list"];
      if (services == service && at < filters.size()) last = filters[at];
      ++at;
    }
    return last.value_or(nlohmann::json("no search of " + service));
  }
  static std::size_t rowsOf(const std::string& service) {
    std::size_t rows = 0;
    const auto sections = State::serviceMultiPortalSections.find(service);
    if (sections == State::serviceMultiPortalSections.end()) return 0;
    for (const auto& [set, section] : sections->second) {
      if (section && section->serviceSections) rows += section->serviceSections->rowCount();
    }
    return rows;
  }
  // What a search's answer made of the service, once it came.
  bool answered(const std::string& service) {
    return pumpUntil([&] { return State::serviceMultiPortalSections.count(service) > 0; }) && waitUntilIdle();
  }

  // The results of the query on the mail tab, between the All and the HR tab, once answered.
  std::shared_ptr<searchkit::SearchResultsViewController> searchMail() {
    searchkit::UserPrefManager::setOrderedServiceListForUser({"all", "quillos", "staffa"}, kFilterRoadUser);
    const auto screen = search("quillos");
    return screen && answered("quillos") ? screen : nullptr;
  }
  // The mail panel narrowed to the second of the user's two accounts, which brings back the other
  // modules; false when that cannot be chosen.
  bool chooseSecondAccount(searchkit::FilterViewController& panel) {
    const auto& accounts =
        dynamic_cast<searchkit::DropDownFilterModule&>(*panel.currentFilter()->filtersResultArray.front());
    return accounts.filtersBackUp.size() == 3 &&
           choose(panel, searchkit::I18NUtil::FilterVC::Quillo::Modules::account(),
                  accounts.filtersBackUp[2]);
  }
  // The filter panel the chip of the results screen opened, if it is up.
  static std::shared_ptr<searchkit::FilterViewController> panelOf(const ui::ViewController& screen) {
    for (const auto& child : screen.children()) {
      if (auto panel = std::dynamic_pointer_cast<searchkit::FilterViewController>(child)) return panel;
    }
    return nullptr;
  }
  std::shared_ptr<searchkit::FilterViewController> openPanel(const ui::ViewController& screen) {
    ui::ScreenDriver driver;
    if (!driver.tap(ui::ViewQuery::identifier(searchkit::FilterButtonView::kAccessibilityIdentifier))
             .succeeded())
      return nullptr;
    drainMain();
    return panelOf(screen);
  }
  // The section of the panel's module with that title; -1 without one.
  static int sectionOf(searchkit::FilterViewController& panel, const std::string& title) {
    const auto& modules = panel.currentFilter()->filtersResultArray;
    for (std::size_t index = 0; index < modules.size(); ++index) {
      const auto* list = dynamic_cast<searchkit::DropDownFilterModule*>(modules[index].get());
      const auto* box = dynamic_cast<searchkit::CheckBoxFilterModule*>(modules[index].get());
      const auto* date = dynamic_cast<searchkit::DateDropDownFilterModule*>(modules[index].get());
      if ((list && list->filterName == title) || (box && box->filterName == title) ||
          (date && date->filterName == title))
        return static_cast<int>(index);
    }
    return -1;
  }
  // A tap on the chosen value the header of the module of that title shows, which opens its list;
  // its section, or -1 when the tap found no such header.
  int openModule(searchkit::FilterViewController& panel, const std::string& title) {
    const auto section = sectionOf(panel, title);
    const auto table = panel.tableView.lock();
    if (section < 0 || !table) return -1;
    // The header's chosen value opens its list, tapped where it shows.
    table->layoutIfNeeded();
    const auto header = std::dynamic_pointer_cast<searchkit::FilterVCTitleHeader>(table->headerView(section));
    if (!header || !ui::ScreenDriver().tap(header->selectedFilterView).succeeded()) return -1;
    drainMain();
    return section;
  }
  // Opens the module of that title and taps its option of that name.
  bool choose(searchkit::FilterViewController& panel, const std::string& title, const std::string& option) {
    const auto section = openModule(panel, title);
    const auto table = panel.tableView.lock();
    if (section < 0 || !table) return false;
    const auto& module =
        dynamic_cast<searchkit::DropDownFilterModule&>(*panel.currentFilter()->filtersResultArray[section]);
    const auto at = std::find(module.searchResults.begin(), module.searchResults.end(), option);
    if (at == module.searchResults.end()) return false;
    table->scrollToRow({section, static_cast<int>(at - module.searchResults.begin())},
                       ui::TableViewScrollPosition::middle, false);
    const bool tapped = table->tapRow({section, static_cast<int>(at - module.searchResults.begin())});
    return tapped && waitUntilIdle();
  }
  std::size_t searchesSoFar() { return kelo.searchService().searchFilters().size(); }
  // The choice made on the open panel applied, then the panel opened again, reset and left by its
  // back button, all tapped by name: the panel closes, no fetch fails, and the server is never asked
  // for the dependent options of the all-choice, whose value is "0" under `choiceKey`.
  void expectResetAndBackAskNothingOfAll(const ui::ViewController& screen, const std::string& choiceKey) {
    ui::ScreenDriver driver;
    const auto before = searchesSoFar();
    ASSERT_TRUE(driver.tap(ui::ViewQuery::title(" " + searchkit::I18NUtil::FilterVC::TitleBar::Apply() + " "))
                    .succeeded());
    ASSERT_TRUE(pumpUntil([&] { return searchesSoFar() > before; }));
    waitUntilIdle();

    const CapturedConsole console;
    ASSERT_TRUE(openPanel(screen));
    ASSERT_TRUE(driver.tap(ui::ViewQuery::title(searchkit::I18NUtil::FilterVC::TitleBar::Reset())).succeeded());
    waitUntilIdle();
    ASSERT_TRUE(
        driver.tap(ui::ViewQuery::title(searchkit::I18NUtil::FilterVC::TitleBar::FiltersTitle())).succeeded());
    waitUntilIdle();
    EXPECT_FALSE(panelOf(screen));
    for (const auto& line : console.lines()) {
      EXPECT_EQ(line.find("Error while fetching widget data"), std::string::npos) << line;
    }
    for (const auto& request : kelo.search().requests()) {
      if (request.path == localkelo::SearchService::kServiceDataPath) {
        EXPECT_NE(request.queryItem(choiceKey), "0") << request.query;
      }
    }
  }

  std::shared_ptr<searchkit::KeloSearchKit> kit;
  std::shared_ptr<TokenAdapter> adapter = std::make_shared<TokenAdapter>("1002", "filters-token");
  std::shared_ptr<ui::ViewController> host = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> navigation =
      ui::NavigationController::withRootViewController(host);
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};

TEST_F(FilterRoadTest, TheAllTabSendsItsDefaultsAndTheLedgrTabTheUsersOnlyOrganisation) {
  ASSERT_TRUE(search("all"));
  ASSERT_TRUE(answered("ledgr"));
  EXPECT_EQ(lastFiltersOf("jabbro,ledgr"), (nlohmann::json{{"sort", "sortrelv"}, {"searchin", "all"}}));

  State::reset();
  ASSERT_TRUE(search("ledgr"));
  ASSERT_TRUE(answered("ledgr"));
  EXPECT_EQ(lastFiltersOf("ledgr"), (nlohmann::json{{"ledgr_org_id", "1000"}, {"searchin", "all"}}));
  EXPECT_EQ(rowsOf("ledgr"), 6U) << "the listed organisation's half of the 12 books";
}

TEST_F(FilterRoadTest, TheChatModuleChosenInTheHeaderIsSearchedSavedAndRestored) {
  const auto screen = search("jabbro");
  ASSERT_TRUE(screen);
  ASSERT_TRUE(answered("jabbro"));
  EXPECT_EQ(rowsOf("jabbro"), 16U) << "every module's chats";
  const auto table = std::dynamic_pointer_cast<searchkit::TableViewController>(screen->viewControllers.at(1));
  ASSERT_TRUE(table);
  const auto header = std::dynamic_pointer_cast<searchkit::SinglePortalHeaderView>(
      table->viewForHeader(*table->tableView(), 0));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->allPortalButton->title(), "Modules");
  EXPECT_EQ(header->separatorLabel->text(), ">");
  EXPECT_EQ(header->selectedPortalButton->title(), "All Modules");

  ui::ScreenDriver driver;
  ASSERT_TRUE(driver.tap(ui::ViewQuery::title("All Modules")).succeeded());
  drainMain();
  ASSERT_TRUE(driver.tapAlertAction("  Chats").succeeded());
  ASSERT_TRUE(pumpUntil([&] { return lastFiltersOf("jabbro").value("moduleId", "") == "1"; }));
  waitUntilIdle();
  EXPECT_EQ(rowsOf("jabbro"), 8U) << "the chats of module 1 alone";

  // Saved through the more-options sheet, then opened again from the saved row.
  searchkit::ResultVCUseCases::sharedInstance().moreActions(screen, table, nullptr);
  drainMain();
  ASSERT_TRUE(driver.tapAlertAction("Save Search").succeeded());
  drainMain();
  const auto dialog = std::dynamic_pointer_cast<ui::AlertController>(screen->presentedViewController());
  ASSERT_TRUE(dialog);
  dialog->textFields().front()->setText("Chat reports");
  ASSERT_TRUE(driver.tapAlertAction("SAVE").succeeded() || driver.tapAlertAction("Save").succeeded());
  waitUntilIdle();
  const auto rows = searchkit::ResultVCUseCases::sharedInstance().fetchRecordsForEntity(
      searchkit::SavedSearches::kEntityName, kFilterRoadUser, "Chat reports",
      *kit->coreDataStack()->context());
  ASSERT_EQ(rows.size(), 1U);

  // Back on the query screen by a tap on the results' search bar, the saved search's row opens the
  // chats again with Chats restored.
  ASSERT_TRUE(driver.tap(ui::ViewQuery::text(kFilterRoadQuery)).succeeded());
  waitUntilIdle();
  const auto searchesBefore = kelo.searchService().searchFilters().size();
  ASSERT_TRUE(driver.tap(ui::ViewQuery::text("Chat reports")).succeeded());
  ASSERT_TRUE(pumpUntil([&] { return kelo.searchService().searchFilters().size() > searchesBefore; }));
  waitUntilIdle();
  EXPECT_EQ(State::selectedServiceName, "jabbro");
  // The restored tab searches with the module; the All tab beside it, once turned to, searches the
  // service it does not hold yet with its own defaults.
  EXPECT_EQ(kelo.searchService().searchFilters().at(searchesBefore),
            (nlohmann::json{{"moduleId", "1"}, {"sort", "sortrelv"}}));
  ASSERT_TRUE(driver.tapItem({0, 0}).succeeded());
  ASSERT_TRUE(pumpUntil([&] { return lastFiltersOf("ledgr").is_object(); }));
  EXPECT_EQ(lastFiltersOf("ledgr"), (nlohmann::json{{"sort", "sortrelv"}, {"searchin", "all"}}));
}

TEST_F(FilterRoadTest, TheMailPanelNarrowsToOneFlaggedAccountAndTheTabSearchesWithIt) {
  searchkit::UserPrefManager::setOrderedServiceListForUser({"all", "quillos", "staffa"}, kFilterRoadUser);
  auto listeners = std::make_shared<searchkit::SearchKitEventListeners>();
  const auto filterListener = std::make_shared<RecordingFilterListener>();
  const auto mailListener = std::make_shared<RecordingOptionListener>();
  listeners->setFilterActionListener(filterListener);
  listeners->setQuilloFilterActionListener(mailListener);
  kit->setSearchKitEventListeners(listeners);
  const auto screen = search("quillos");
  ASSERT_TRUE(screen);
  ASSERT_TRUE(answered("quillos"));

  // Both accounts searched at first: the panel shows the account list alone.
  auto panel = openPanel(*screen);
  ASSERT_TRUE(panel);
  const auto table = panel->tableView.lock();
  EXPECT_EQ(panel->numberOfSections(*table), 1);
  const auto& accounts =
      dynamic_cast<searchkit::DropDownFilterModule&>(*panel->currentFilter()->filtersResultArray.front());
  ASSERT_EQ(accounts.filtersBackUp.size(), 3U) << "all accounts, then each";
  const auto second = accounts.filtersBackUp[2];
  const auto secondId = accounts.filterNameServerValuePairs.at(second);
  const auto accountTitle = searchkit::I18NUtil::FilterVC::Quillo::Modules::account();
  ASSERT_TRUE(choose(*panel, accountTitle, second));
  EXPECT_EQ(panel->numberOfSections(*table), panel->currentFilter()->filtersCount())
      << "the others come back";
  EXPECT_EQ(mailListener->calls, std::vector<std::string>{"quillo.didChangeQuilloAccount"});
  const auto folderSection = sectionOf(*panel, searchkit::I18NUtil::FilterVC::Quillo::Modules::folder());
  ASSERT_GE(folderSection, 0);
  const auto& folders = dynamic_cast<searchkit::DropDownFilterModule&>(
      *panel->currentFilter()->filtersResultArray[static_cast<std::size_t>(folderSection)]);
  // The generator gives the second account the folders 4 to 7.
  EXPECT_EQ(folders.filterNameServerValuePairs.count(folders.filtersBackUp.back()), 1U);
  EXPECT_EQ(folders.filterNameServerValuePairs.at(folders.filtersBackUp.back()), "7");

  // Ticking Flagged tells the host at once.
  const auto flagged = sectionOf(*panel, searchkit::I18NUtil::FilterVC::Quillo::Modules::hasFlag());
  ASSERT_GE(flagged, 0);
  const auto box =
      std::dynamic_pointer_cast<searchkit::FilterVCCheckBox>(panel->viewForHeader(*table, flagged));
  ASSERT_TRUE(box);
  ui::ScreenDriver driver;
  ASSERT_TRUE(
      driver.tap(ui::ViewQuery::text(searchkit::I18NUtil::FilterVC::Quillo::Modules::hasFlag())).succeeded());
  EXPECT_EQ(mailListener->calls.back(), "quillo.didSelectSearchWithFlag");

  // Apply closes the panel and the tab searches that account.
  const auto before = searchesSoFar();
  ASSERT_TRUE(testsupport::tapByName(*panel->applyButton.lock()).succeeded());
  ASSERT_TRUE(pumpUntil([&] { return searchesSoFar() > before; }));
  waitUntilIdle();
  EXPECT_FALSE(panelOf(*screen));
  EXPECT_FALSE(screen->view()->viewWithTag(searchkit::FilterButtonView::kDimmingViewTag));
  for (const auto& stacked : navigation->viewControllers())
    EXPECT_FALSE(std::dynamic_pointer_cast<searchkit::FilterViewController>(stacked));
  EXPECT_EQ(filterListener->applies, std::vector<std::string>{"quillos"});
  const auto sent = lastFiltersOf("quillos");
  EXPECT_EQ(sent.value("accId", ""), secondId) << sent.dump();
  EXPECT_EQ(sent.value("hasFlg", false), true) << sent.dump();
  EXPECT_EQ(sent.value("folderId", ""), "allfolders") << sent.dump();
  EXPECT_EQ(sent.value("labelId", ""), "alltags") << sent.dump();

  // Back drops a choice without a search; Reset empties the filter and the panel stays.
  panel = openPanel(*screen);
  ASSERT_TRUE(panel);
  ASSERT_GE(folders.filtersBackUp.size(), 2U);
  ASSERT_TRUE(
      choose(*panel, searchkit::I18NUtil::FilterVC::Quillo::Modules::folder(), folders.filtersBackUp[1]));
  const auto beforeBack = searchesSoFar();
  ASSERT_TRUE(testsupport::tapByName(*panel->backButton.lock()).succeeded());
  waitUntilIdle();
  EXPECT_FALSE(panelOf(*screen));
  EXPECT_EQ(searchesSoFar(), beforeBack);
  panel = openPanel(*screen);
  ASSERT_TRUE(panel);
  ASSERT_TRUE(testsupport::tapByName(*panel->resetButton.lock()).succeeded());
  waitUntilIdle();
  EXPECT_EQ(panelOf(*screen), panel);
  EXPECT_FALSE(panel->currentFilter()->filterSearchQuery);
  EXPECT_EQ(filterListener->resets, std::vector<std::string>{"quillos"});

  // Two filter screens stacked in the app's navigation go with the dismissal.
  auto stack = navigation->viewControllers();
  stack.push_back(searchkit::FilterViewController::vcInstanceFromStoryboard());
  stack.insert(stack.begin() + 1, searchkit::FilterViewController::vcInstanceFromStoryboard());
  navigation->setViewControllers(stack, false);
  drainMain();
  // The stacked screen covers the panel now: its back button is pressed as the dismissal presses it.
  panel->didBackButtonPressed(*panel->backButton.lock());
  waitUntilIdle();
  for (const auto& stacked : navigation->viewControllers())
    EXPECT_FALSE(std::dynamic_pointer_cast<searchkit::FilterViewController>(stacked));
}

// Reset puts the account list back on all accounts, which the server knows no folders or tags of:
// neither Reset nor the panel's back button asks for them, and no fetch fails.
TEST_F(FilterRoadTest, ResetAndBackOnTheMailPanelAskForNoFoldersOfAllAccounts) {
  const auto screen = searchMail();
  ASSERT_TRUE(screen);
  auto panel = openPanel(*screen);
  ASSERT_TRUE(panel);
  ASSERT_TRUE(chooseSecondAccount(*panel));
  expectResetAndBackAskNothingOfAll(*screen, "accId");
}

// While the panel is up, the dimmed area covers the whole search screen a person sees: the tab strip,
// the results' headers, the query bar and the bar buttons take no tap, and the panel keeps listing
// the modules of the tab shown over its results. A tap on the dimmed area closes it; then the strip
// takes taps again.
TEST_F(FilterRoadTest, TheDimmedAreaCoversTheWholeSearchScreenWhileThePanelIsUp) {
  const auto screen = searchMail();
  ASSERT_TRUE(screen);
  const auto shownTab = screen->currentIndex;
  const auto tab = std::dynamic_pointer_cast<searchkit::TableViewController>(
      screen->viewControllers.at(static_cast<std::size_t>(shownTab)));
  ASSERT_TRUE(tab);
  const auto results = tab->tableView();
  const auto sections = results->numberOfSections();
  const auto panel = openPanel(*screen);
  ASSERT_TRUE(panel);

  ui::ScreenDriver driver;
  EXPECT_FALSE(driver.tapItem({0, 0}).succeeded()) << "the All tab";
  EXPECT_FALSE(driver.tapItem({0, 2}).succeeded()) << "the Staffa tab";
  for (const auto& control : {ui::ViewQuery::text(kFilterRoadQuery), ui::ViewQuery::any("searchsdk-back"),
                              ui::ViewQuery::any("searchsdk-more"), ui::ViewQuery::title("View All")}) {
    EXPECT_FALSE(driver.tap(control).succeeded()) << control.description();
  }
  waitUntilIdle();
  EXPECT_EQ(screen->currentIndex, shownTab);
  EXPECT_EQ(navigation->topViewController(), screen);
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_EQ(panelOf(*screen), panel);
  EXPECT_EQ(panel->currentServiceName(), "quillos");
  EXPECT_EQ(results->numberOfSections(), sections) << "the results stay under the dimmed area";

  ASSERT_TRUE(driver.tapBesidePresented().succeeded());
  waitUntilIdle();
  EXPECT_FALSE(panelOf(*screen));
  ASSERT_TRUE(driver.tapItem({0, 0}).succeeded());
  waitUntilIdle();
  EXPECT_EQ(screen->currentIndex, 0);
}

// While the date sheet is up, its clear blocker lies over the panel, its dimmed area and the search
// screen: the panel's Apply, Reset and date row, the dimmed area and the tab strip take no tap, and
// nothing closes or searches. The sheet's own Cancel and Apply do, and the panel's Apply then sends
// the days picked.
TEST_F(FilterRoadTest, TheDateSheetHoldsTheScreenUntilItsCancelOrApply) {
  const auto screen = searchMail();
  ASSERT_TRUE(screen);
  const auto shownTab = screen->currentIndex;
  const auto panel = openPanel(*screen);
  ASSERT_TRUE(panel);
  ASSERT_TRUE(chooseSecondAccount(*panel));
  const auto dateTitle = searchkit::I18NUtil::FilterVC::Date::dateModuleName();
  ASSERT_GE(openModule(*panel, dateTitle), 0);
  ui::ScreenDriver driver;
  ASSERT_TRUE(
      driver.tapRowShowing(searchkit::displayValue(searchkit::DateFilterType::customRange)).succeeded());
  waitUntilIdle();
  const auto& date = dynamic_cast<searchkit::DateDropDownFilterModule&>(
      *panel->currentFilter()->filtersResultArray.at(static_cast<std::size_t>(sectionOf(*panel, dateTitle))));
  const auto today = searchkit::DateUtils::today();
  ASSERT_EQ(date.selection_FromDateValueKey, today);
  const auto sheet = [&] {
    return driver.find<searchkit::DatePickerView>(
        ui::ViewQuery::identifier(searchkit::DatePickerView::kIdentifier));
  };
  const auto sheetShown = [&] { return sheet() != nullptr; };
  ASSERT_TRUE(sheetShown());
  const auto dateRow = "From :" + today;
  ASSERT_TRUE(driver.find(ui::ViewQuery::text(dateRow)));

  const auto before = searchesSoFar();
  const struct {
    const char* what;
    std::function<ui::ActionResult()> tap;
  } refused[] = {
      {"the panel's Apply",
       [&] {
         return driver.tap(
             ui::ViewQuery::title(" " + searchkit::I18NUtil::FilterVC::TitleBar::Apply() + " "));
       }},
      {"the panel's Reset",
       [&] { return driver.tap(ui::ViewQuery::title(searchkit::I18NUtil::FilterVC::TitleBar::Reset())); }},
      {"the panel's date row", [&] { return driver.tapRowShowing(dateRow); }},
      {"the dimmed area", [&] { return driver.tapBesidePresented(); }},
      {"the tab strip",
       [&] {
         return driver.tapItem({0, 0});
       }},
  };
  for (const auto& step : refused) {
    const auto tapped = step.tap();
    EXPECT_FALSE(tapped.succeeded()) << step.what;
    waitUntilIdle();
    EXPECT_EQ(panelOf(*screen), panel) << step.what;
    EXPECT_TRUE(sheetShown()) << step.what;
    EXPECT_EQ(screen->currentIndex, shownTab) << step.what;
    EXPECT_EQ(searchesSoFar(), before) << step.what;
    EXPECT_EQ(date.selection_DateType, searchkit::DateFilterType::customRange) << step.what;
  }
  ASSERT_EQ(panelOf(*screen), panel);
  // What the sheet and its blocker cover, they cover on purpose.
  testsupport::ControlAudit::failOnUnexplained("the date sheet over the panel");

  // Cancel leaves the panel taking taps again; the date row opens the sheet once more, whose Apply
  // keeps the day picked, which the panel's Apply sends.
  const auto cancelled = testsupport::tapByName(*sheet()->cancelButton);
  ASSERT_TRUE(cancelled.succeeded()) << cancelled.failureReason();
  waitUntilIdle();
  EXPECT_FALSE(sheetShown());
  EXPECT_FALSE(driver.find(ui::ViewQuery::identifier(searchkit::DatePickerView::kTouchBlockerIdentifier)));
  ASSERT_TRUE(driver.tapRowShowing(dateRow).succeeded());
  waitUntilIdle();
  ASSERT_TRUE(sheetShown());
  const auto yesterday = searchkit::DateUtils::yesterday();
  ASSERT_TRUE(driver.turnDateWheel(yesterday).succeeded());
  ASSERT_TRUE(testsupport::tapByName(*sheet()->doneButton).succeeded());
  waitUntilIdle();
  EXPECT_FALSE(sheetShown());
  EXPECT_EQ(date.selection_FromDateValueKey, yesterday);
  EXPECT_EQ(date.selection_ToDateValueKey, today);
  ASSERT_TRUE(driver.tap(ui::ViewQuery::title(" " + searchkit::I18NUtil::FilterVC::TitleBar::Apply() + " "))
                  .succeeded());
  ASSERT_TRUE(pumpUntil([&] { return searchesSoFar() > before; }));
  waitUntilIdle();
  EXPECT_FALSE(panelOf(*screen));
  const auto sent = lastFiltersOf("quillos");
  EXPECT_EQ(sent.value("fromdate", ""), yesterday) << sent.dump();
  EXPECT_EQ(sent.value("todate", ""), today) << sent.dump();
}

// Reset puts the help-desk portal list back on all portals, which the server knows no modules of:
// neither Reset nor the panel's back button asks for them, and no fetch fails.
TEST_F(FilterRoadTest, ResetAndBackOnTheHelpDeskPanelAskForNoModulesOfAllPortals) {
  kelo.accountsService().tokens().addAccessToken(
      {"1002",
       "filters-token",
       clock->nowMilliseconds() + 3'600'000,
       {"kelosearch.searchapi.READ", "kelohelpa.tickets.READ", "keloquillo.search.READ"}});
  searchkit::UserPrefManager::setOrderedServiceListForUser({"all", "quillos", "helpa"}, kFilterRoadUser);
  const auto screen = search("helpa");
  ASSERT_TRUE(screen);
  ASSERT_TRUE(answered("helpa"));
  auto panel = openPanel(*screen);
  ASSERT_TRUE(panel);
  const auto portalsTitle = searchkit::I18NUtil::FilterVC::Helpa::Modules::portals();
  const auto section = sectionOf(*panel, portalsTitle);
  ASSERT_GE(section, 0);
  const auto& portals =
      dynamic_cast<searchkit::DropDownFilterModule&>(*panel->currentFilter()->filtersResultArray[section]);
  ASSERT_GE(portals.filtersBackUp.size(), 3U) << "all portals and the person's";
  ASSERT_TRUE(choose(*panel, portalsTitle, portals.filtersBackUp.back()));
  expectResetAndBackAskNothingOfAll(*screen, "portalId");
}

TEST_F(FilterRoadTest, TheHRDepartmentGoesOutEncodedAndAllDepartmentsNotAtAll) {
  searchkit::UserPrefManager::setOrderedServiceListForUser({"all", "quillos", "staffa"}, kFilterRoadUser);
  const auto screen = search("staffa");
  ASSERT_TRUE(screen);
  // The HR service has no records here: its search is asked and answered empty.
  ASSERT_FALSE(lastFiltersOf("staffa").is_string());
  auto panel = openPanel(*screen);
  ASSERT_TRUE(panel);
  const struct {
    const char* department;
    nlohmann::json sent;
  } cases[] = {{localkelo::SampleSearchData::kDepartment, "Sales%20Team"}, {"", nullptr}};
  for (const auto& c : cases) {
    panel = panel ? panel : openPanel(*screen);
    ASSERT_TRUE(panel);
    const auto& modules = panel->currentFilter()->filtersResultArray;
    ASSERT_FALSE(modules.empty());
    const auto& departments = dynamic_cast<searchkit::DropDownFilterModule&>(*modules.front());
    ASSERT_TRUE(choose(*panel, departments.filterName,
                       *c.department ? std::string(c.department) : departments.filtersBackUp.front()));
    const auto before = searchesSoFar();
    ASSERT_TRUE(testsupport::tapByName(*panel->applyButton.lock()).succeeded());
    ASSERT_TRUE(pumpUntil([&] { return searchesSoFar() > before; }));
    waitUntilIdle();
    const auto sent = lastFiltersOf("staffa");
    if (c.sent.is_null()) {
      EXPECT_TRUE(sent.is_null() || !sent.contains("deptName")) << sent.dump();
    } else {
      EXPECT_EQ(sent.value("deptName", nlohmann::json()), c.sent) << sent.dump();
    }
    panel = nullptr;
  }
}

// While the service download has failed, the panel the query screen's filter button opens says so
// over its empty list, with Retry, which brings the services and takes the words away.
TEST_F(FilterRoadTest, WhileTheServiceDownloadHasFailedThePanelSaysSoWithRetry) {
  searchkit::UserPrefManager::setOrderedServiceListForUser({}, kFilterRoadUser);
  searchkit::UserPrefManager::setDefaultServiceForUser("staffa", kFilterRoadUser);
  kelo.searchService().widgetDataScript().failNext(503);
  kit->openSearchUI(host, nullptr);
  waitUntilIdle();
  const auto query = navigation->topViewController();
  ASSERT_TRUE(std::dynamic_pointer_cast<searchkit::SearchQueryViewController>(query));
  const auto panel = openPanel(*query);
  ASSERT_TRUE(panel);
  const auto table = panel->tableView.lock();
  ASSERT_TRUE(table);
  const auto failureShown = [&table] {
    for (const auto& view : table->subviews()) {
      const auto message = std::dynamic_pointer_cast<searchkit::SearchResultsErrorMessage>(view);
      if (message && message->errorMessageSubject->text() == "Data sync failed" && !message->isHidden())
        return true;
    }
    return false;
  };
  EXPECT_TRUE(failureShown()) << ui::ScreenRenderer::renderKeyWindow();

  ui::ScreenDriver driver;
  ASSERT_TRUE(driver.tap(ui::ViewQuery::title("Retry")).succeeded()) << ui::ScreenRenderer::renderKeyWindow();
  EXPECT_TRUE(pumpUntil([] { return searchkit::UserPrefManager::isWidgetDataDownloadCompleted(kFilterRoadUser); }));
  waitUntilIdle();
  EXPECT_FALSE(failureShown()) << ui::ScreenRenderer::renderKeyWindow();
}

TEST_F(FilterRoadTest, ApplyOnTheQueryScreenOpensTheResultsWhoseFirstSearchCarriesTheFilter) {
  searchkit::UserPrefManager::setOrderedServiceListForUser({"all", "quillos", "staffa"}, kFilterRoadUser);
  searchkit::UserPrefManager::setDefaultServiceForUser("staffa", kFilterRoadUser);
  kit->openSearchUI(host, nullptr);
  waitUntilIdle();
  State::QueryVC::suggestionPageSearchText = kFilterRoadQuery;
  const auto query = navigation->topViewController();
  ASSERT_TRUE(std::dynamic_pointer_cast<searchkit::SearchQueryViewController>(query));
  const auto panel = openPanel(*query);
  ASSERT_TRUE(panel);
  ASSERT_EQ(panel->currentServiceName(), "staffa");
  const auto& departments =
      dynamic_cast<searchkit::DropDownFilterModule&>(*panel->currentFilter()->filtersResultArray.front());
  ASSERT_TRUE(choose(*panel, departments.filterName, localkelo::SampleSearchData::kDepartment));
  const auto before = searchesSoFar();
  ASSERT_TRUE(testsupport::tapByName(*panel->applyButton.lock()).succeeded());
  ASSERT_TRUE(pumpUntil([&] { return searchesSoFar() > before; }));
  waitUntilIdle();
  EXPECT_TRUE(
      std::dynamic_pointer_cast<searchkit::SearchResultsViewController>(navigation->topViewController()));
  EXPECT_FALSE(panelOf(*query));
  EXPECT_EQ(lastFiltersOf("staffa").value("deptName", nlohmann::json()), "Sales%20Team");
}

}  // namespace
}  // namespace searchkittest
