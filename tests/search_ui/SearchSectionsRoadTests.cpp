#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/TokenStore.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchScript.h"
#include "localkelo/search/SearchSeedData.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/MultiPortalHeaderView.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TabBarCollectionView.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Views/KSLabel.h"
#include "search_ui/Views/SectionHeaders/ServiceHeaderCellIOS11.h"
#include "search_ui/Views/SectionHeaders/SinglePortalHeaderView.h"
#include "search_ui/Views/ShimmerCells/ShimmerCells.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/LocalSearchHost.h"
#include "tests/search_ui/RecordingViewAllHost.h"
#include "tests/search_ui/SignedInHost.h"
#include "tests/support/LocalKeloFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::KeloSearchKit;
using searchkit::SearchResultsViewController;
using searchkit::TableViewController;
using State = searchkit::SearchResultsViewModel;

// Ravi, of the sample accounts: two mail accounts, three help-desk portals, and chats.
constexpr std::int64_t kRavi = 1002;
constexpr const char* kSampleQuery = "report";

// What the All tab's header of each service shows of the seeded reply: the name and the icon's
// asset.
struct ExpectedHeader {
  const char* name;
  const char* asset;
};
const std::map<std::string, ExpectedHeader> kHeaders = {
    {"quillos", {"Quillo", "searchsdk-service-quillo-colored"}},
    {"jabbro", {"Jabbro", "searchsdk-service-jabbro-colored"}},
    {"tribo", {"Tribo", "searchsdk-service-tribo-colored"}},
    {"helpa", {"Helpa", "searchsdk-service-helpa-colored"}},
    {"salix", {"Salix", "searchsdk-service-salix-colored"}},
    {"lorra", {"Lorra", "searchsdk-service-lorra-colored"}},
};

// The account text of a service's header: Ravi's own account of the service as his widget data names
// it, and as the service's tab shows it (the first mail account's address, the first portal, his
// network and wiki); none for the others.
std::string widgetAccountText(const std::string& service) {
  static const auto widget = nlohmann::json::parse(localkelo::SearchSeedData::widgetData(2));
  const std::map<std::string, nlohmann::json> named = {
      {"quillos", widget["quillosWidgetData"][0]["emailAddr"]},
      {"tribo", widget["triboWidgetData"][0]["name"]},
      {"helpa", widget["helpaWidgetData"][4]["portalList"][0]["name"]},
      {"lorra", widget["lorraWidgetData"][0]["mylorra_from_lorra"][0]["lorraname"]}};
  const auto found = named.find(service);
  return found == named.end() ? "" : "  (" + found->second.get<std::string>() + ")  ";
}

// The search opened by a host signed in as Ravi, whose widget data the local search server gave,
// on the phone's window; the search server answers from the sample accounts' records.
class SearchSectionsRoadTest : public testsupport::LocalKeloFixture {
 protected:
  SearchSectionsRoadTest() {
    installHostPointingAtLocalSearch(device.path());
    resetSearchProcessState();
    kit = KeloSearchKit::sharedInstance();
    State::reset();
    localkelo::SampleSearchData::seed(kelo.searchService());
    searchkit::SearchKitConfig::setEnabledServices(
        {"personalContacts", "quillos", "jabbro", "tribo", "helpa", "salix", "lorra"});
    kelo.accountsService().tokens().addAccessToken({std::to_string(kRavi), "sections-token",
                                                    clock->nowMilliseconds() + 3'600'000,
                                                    searchkit::SearchKitConfig::getRequiredOAuthScopes()});
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(adapter);
    kit->initialize(config, searchkit::SearchKitBuildType::unspecified);
    auto listeners = std::make_shared<searchkit::SearchKitEventListeners>();
    listeners->setResultActionListener(host);
    kit->setSearchKitEventListeners(listeners);
    kit->prefetchSearchWidgetData();
    EXPECT_TRUE(pumpUntil([] { return searchkit::UserPrefManager::isWidgetDataDownloadCompleted(kRavi); }));
    EXPECT_TRUE(waitUntilIdle());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
  }
  ~SearchSectionsRoadTest() override {
    kelo.searchService().searchScript().stop();
    waitUntilIdle();
    window->setRootViewController(nullptr);
    State::reset();
    resetSearchProcessState();
    platform::Bundle::resetMain();
  }

  // The parameters of every search the server received, in order.
  std::vector<std::map<std::string, std::string>> searches() {
    std::vector<std::map<std::string, std::string>> sent;
    for (const auto& request : kelo.search().requests()) {
      if (request.path == localkelo::SearchService::kSearchPath) {
        sent.push_back(localkelo::SearchService::queryParameters(request));
      }
    }
    return sent;
  }
  // The last search's filters.
  nlohmann::json lastFilters() {
    const auto sent = searches();
    if (sent.empty() || !sent.back().contains("filters")) return nlohmann::json::object();
    return nlohmann::json::parse(sent.back().at("filters"), nullptr, false);
  }
  std::string screenText() { return ui::ScreenRenderer::render(*window); }
  static std::shared_ptr<TableViewController> tab(const SearchResultsViewController& screen, int index) {
    return std::dynamic_pointer_cast<TableViewController>(screen.viewControllers.at(index));
  }
  static int tabIndex(const SearchResultsViewController& screen, const std::string& service) {
    for (int index = 0; index < static_cast<int>(screen.viewControllers.size()); ++index) {
      if (tab(screen, index)->itemInfo.serviceName == service) return index;
    }
    return -1;
  }
  // The header of the tab's first section as the table shows it.
  template <typename Header>
  static std::shared_ptr<Header> shownHeader(const SearchResultsViewController& screen, int index) {
    const auto table = tab(screen, index)->tableView();
    table->layoutIfNeeded();
    return std::dynamic_pointer_cast<Header>(table->headerView(0));
  }
  // Selects the tab by tapping the strip, as a person does, and waits for what it set off.
  void select(SearchResultsViewController& screen, int index) {
    ASSERT_TRUE(screen.tabBarView->tapItem(ui::IndexPath::forItem(index, 0)));
    EXPECT_TRUE(waitUntilIdle());
  }

  // The facade made anew for the test.
  std::shared_ptr<KeloSearchKit> kit;
  // The facade holds its adapter and listeners weakly.
  std::shared_ptr<TokenAdapter> adapter =
      std::make_shared<TokenAdapter>(std::to_string(kRavi), "sections-token");
  std::shared_ptr<ViewAllTaps> taps = std::make_shared<ViewAllTaps>();
  std::shared_ptr<RecordingViewAllHost> host = std::make_shared<RecordingViewAllHost>(taps);
  std::shared_ptr<ui::ViewController> hostScreen = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> navigation =
      ui::NavigationController::withRootViewController(hostScreen);
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  ui::ScreenDriver driver;
};

// Exactly the shimmer's two layers on the bar, the band sweeping.
void expectShimmering(const ui::View& bar, const std::string& what) {
  std::vector<std::string> names;
  for (const auto& layer : bar.layer().sublayers()) names.push_back(layer->name);
  ASSERT_EQ(names, (std::vector<std::string>{"colorLayer", "loaderLayer"})) << what;
  EXPECT_EQ(bar.layer().sublayers()[1]->animationCount(), 1U) << what;
  EXPECT_TRUE(bar.layer().sublayers()[1]->basicAnimation("smartLoader")) << what;
}

TEST_F(SearchSectionsRoadTest,
       PlaceholdersWhileHeldThenAHeaderPerServiceViewAllToChatsItsSortAndTheMailAccounts) {
  kit->openSearchUI(hostScreen, nullptr);
  ASSERT_TRUE(waitUntilIdle());
  kelo.searchService().searchScript().holdNext();
  ASSERT_TRUE(driver.typeText(ui::ViewQuery::identifier("searchQueryBar"), kSampleQuery));
  ASSERT_TRUE(driver.pressReturn());
  ASSERT_TRUE(pumpUntil([this] { return kelo.searchService().searchScript().heldCount() == 1; }));
  drainMain();
  const auto screen = std::dynamic_pointer_cast<SearchResultsViewController>(navigation->topViewController());
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->currentIndex, 0) << "the All tab";
  const auto all = tab(*screen, 0);
  ASSERT_TRUE(all);

  // Held: the All tab's placeholder header and rows, every bar shimmering once.
  all->tableView()->layoutIfNeeded();
  const auto placeholderHeader =
      std::dynamic_pointer_cast<searchkit::ShimmerHeaderCell>(all->tableView()->headerView(0));
  ASSERT_TRUE(placeholderHeader);
  expectShimmering(*placeholderHeader->headerTitle, "header title");
  int placeholderRows = 0;
  for (const auto& cell : all->tableView()->visibleCells()) {
    const auto row = std::dynamic_pointer_cast<searchkit::ShimmerTableViewCell>(cell);
    ASSERT_TRUE(row) << "only placeholders while the reply is held";
    ++placeholderRows;
    expectShimmering(*row->resultImageView, "row image");
    expectShimmering(*row->titleView, "row title");
    expectShimmering(*row->subtitle, "row subtitle");
  }
  EXPECT_GT(placeholderRows, 0);

  // Delivered: a header per service with results, in Ravi's order; the first batch of three, then
  // the next.
  ASSERT_TRUE(kelo.searchService().searchScript().releaseHeld());
  ASSERT_TRUE(waitUntilIdle());
  auto& allView = *all->tableView();
  std::vector<std::string> shown;
  int chatsSection = -1;
  for (int section = 0; section < all->numberOfSections(allView); ++section) {
    const auto header =
        std::dynamic_pointer_cast<searchkit::ServiceHeaderCellIOS11>(all->viewForHeader(allView, section));
    ASSERT_TRUE(header && header->item()) << section;
    const auto& service = header->item()->serviceName();
    shown.push_back(service);
    const auto expected = kHeaders.find(service);
    ASSERT_NE(expected, kHeaders.end()) << service;
    EXPECT_EQ(header->serviceDisplayName->text(), expected->second.name);
    EXPECT_EQ(header->accountDisplayName->text().value_or(""), widgetAccountText(service)) << service;
    EXPECT_EQ(header->viewAllButton->title(), "View All");
    const auto icon = header->serviceImageView->image();
    ASSERT_TRUE(icon && icon->insetSource()) << service;
    EXPECT_FALSE(header->serviceImageView->isHidden());
    EXPECT_EQ(icon->insetSource()->name(), expected->second.asset);
    EXPECT_EQ(icon->inset(), 3);
    if (service == "jabbro") chatsSection = section;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"quillos", "jabbro", "tribo", "helpa", "salix", "lorra"}));
  allView.layoutIfNeeded();
  const auto chats =
      std::dynamic_pointer_cast<searchkit::ServiceHeaderCellIOS11>(allView.headerView(chatsSection));
  ASSERT_TRUE(chats) << "the chats header on screen";

  // View All on the chats header: the strip and the pager move to the chats tab, and the host
  // hears position 0.
  const int chatsTab = tabIndex(*screen, "jabbro");
  ASSERT_GT(chatsTab, 0);
  const auto searchesBefore = searches().size();
  ASSERT_TRUE(driver.tap(chats->viewAllButton));
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(State::selectedServiceName, "jabbro");
  EXPECT_EQ(State::selectedServiceIndex, chatsTab);
  EXPECT_EQ(screen->currentIndex, chatsTab);
  EXPECT_EQ(screen->tabBarView->selectedIndex, chatsTab);
  EXPECT_EQ(screen->containerView->contentOffset().x, chatsTab * screen->containerView->bounds().width());
  EXPECT_EQ(taps->heard, std::vector<std::string>{"host jabbro 0"});
  EXPECT_EQ(searches().size(), searchesBefore) << "the chats were stored with the All tab's batch";

  // The chats tab's sort sheet: Relevance, stored, checked above Time; Time searches again.
  const auto chatsHeader = shownHeader<searchkit::SinglePortalHeaderView>(*screen, chatsTab);
  ASSERT_TRUE(chatsHeader);
  ASSERT_FALSE(chatsHeader->sortByButton->isHidden());
  ASSERT_TRUE(driver.tap(chatsHeader->sortByButton));
  drainMain();
  EXPECT_NE(
      screenText().find("ActionSheet \"Sort By\"\n  Action \" Relevance\" (checked)\n  Action \" Time\"\n"
                        "  Action \"CANCEL\" (cancel)\n"),
      std::string::npos)
      << screenText();
  ASSERT_TRUE(driver.tapAlertAction(" Time"));
  ASSERT_TRUE(waitUntilIdle());
  ASSERT_EQ(searches().size(), searchesBefore + 1);
  EXPECT_EQ(searches().back().at("services_list"), "jabbro");
  EXPECT_EQ(lastFilters().value("sort", ""), "sorttime") << searches().back().at("filters");

  // The mail tab: one account's View All shows it under "All Accounts > account"; its chooser lists
  // all accounts, then each account with the shown one checked.
  const int mailTab = tabIndex(*screen, "quillos");
  ASSERT_GT(mailTab, 0);
  select(*screen, mailTab);
  const auto firstAccount = shownHeader<searchkit::MultiPortalHeaderView>(*screen, mailTab);
  ASSERT_TRUE(firstAccount) << "a section per account";
  ASSERT_TRUE(driver.tap(firstAccount->viewAllButton.lock()));
  ASSERT_TRUE(waitUntilIdle());
  const auto accountHeader = shownHeader<searchkit::SinglePortalHeaderView>(*screen, mailTab);
  ASSERT_TRUE(accountHeader);
  EXPECT_EQ(accountHeader->allPortalButton->title(), "All Accounts");
  EXPECT_EQ(accountHeader->separatorLabel->text(), ">");
  EXPECT_EQ(accountHeader->selectedPortalButton->title(), "Chitra.Horvat@example.test");
  ASSERT_TRUE(driver.tap(accountHeader->selectedPortalButton));
  drainMain();
  EXPECT_NE(screenText().find(
                "ActionSheet \"Filter By Account\"\n  Action \"  All Accounts\"\n"
                "  Action \"  Chitra.Horvat@example.test\" (checked)\n  Action \"  Farid.Ito@example.test\"\n"
                "  Action \"CANCEL\" (cancel)\n"),
            std::string::npos)
      << screenText();
  // Its rows came with the all-accounts search: shown without a request; a pull then searches the
  // chosen account again.
  const auto searchesBeforeAccount = searches().size();
  ASSERT_TRUE(driver.tapAlertAction("  Farid.Ito@example.test"));
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(searches().size(), searchesBeforeAccount);
  EXPECT_EQ(shownHeader<searchkit::SinglePortalHeaderView>(*screen, mailTab)->selectedPortalButton->title(),
            "Farid.Ito@example.test");
  tab(*screen, mailTab)->tableView()->refreshControl()->pull();
  ASSERT_TRUE(waitUntilIdle());
  ASSERT_EQ(searches().size(), searchesBeforeAccount + 1);
  EXPECT_EQ(searches().back().at("services_list"), "quillos");
  EXPECT_EQ(lastFilters().value("accId", ""), "1001") << searches().back().at("filters");
}

}  // namespace
}  // namespace searchkittest
