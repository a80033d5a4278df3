#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/TokenStore.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/ResultVCUseCases.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Views/SectionHeaders/SinglePortalHeaderView.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/LocalSearchHost.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using State = searchkit::SearchResultsViewModel;

constexpr std::int64_t kFilterRoadUser = 1002;
constexpr const char* kFilterRoadQuery = "report";

// Ravi Kumar, whose sample chats are of two modules and whose widget data lists one of the two
// organisations the search server has books of, searching from a host that enables both services.
class FilterRoadTest : public testsupport::LocalKeloFixture {
 protected:
  FilterRoadTest() {
    installHostPointingAtLocalSearch(device.path());
    resetSearchProcessState();
    State::reset();
    localkelo::SampleSearchData::seed(kelo.searchService());
    searchkit::SearchKitConfig::setEnabledServices({"jabbro", "ledgr"});
    kelo.accountsService().tokens().addAccessToken(
        {"1002",
         "filters-token",
         clock->nowMilliseconds() + 3'600'000,
         {"kelosearch.searchapi.READ", "KeloJabbro.Channels.READ", "KeloLedgr.invoices.READ"}});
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

  // Back on the query screen, the saved search's row opens the chats again with Chats restored.
  ASSERT_TRUE(driver.goBack().succeeded());
  waitUntilIdle();
  const auto searchesBefore = kelo.searchService().searchFilters().size();
  ASSERT_TRUE(driver.tap(ui::ViewQuery::text("Chat reports")).succeeded());
  ASSERT_TRUE(pumpUntil([&] { return kelo.searchService().searchFilters().size() > searchesBefore; }));
  waitUntilIdle();
  EXPECT_EQ(State::selectedServiceName, "jabbro");
  // The restored tab searches with the module; the All tab beside it keeps its defaults.
  EXPECT_EQ(kelo.searchService().searchFilters().at(searchesBefore),
            (nlohmann::json{{"moduleId", "1"}, {"sort", "sortrelv"}}));
  EXPECT_EQ(lastFiltersOf("jabbro,ledgr"), (nlohmann::json{{"sort", "sortrelv"}, {"searchin", "all"}}));
}

}  // namespace
}  // namespace searchkittest
