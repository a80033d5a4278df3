#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/TokenStore.h"
#include "localkelo/search/CorpusRecords.h"
#include "localkelo/search/SearchCorpus.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/Bundle.h"
#include "platform/net/NetworkRouting.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "search_ui/Filters/FilterButtonView.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Resources.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/SearchResults/ResultVCSearchBar.h"
#include "search_ui/SearchResults/ResultVCUseCases.h"
#include "search_ui/SearchResults/SearchResultsErrorMessage.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Suggestions/QueryVCSearchBar.h"
#include "search_ui/UserPrefManager.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/LocalSearchHost.h"
#include "tests/search_ui/SignedInHost.h"
#include "tests/support/LocalKeloFixture.h"
#include "tests/support/ShownView.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::KeloSearchKit;
using searchkit::ResultVCSearchBar;
using searchkit::SearchResultsViewController;
using searchkit::SearchResultsViewModel;
using searchkit::TableViewController;
using searchkit::UserPrefManager;

constexpr std::int64_t kScreenAccount = 1001;
constexpr const char* kScreenTopic = "budget";
const std::vector<std::string> kScreenServices{"all", "quillos", "staffa", "personalContacts"};

// The search opened from a host screen, signed in to the seeded account, against the local search
// server; queries reach the results screen through the facade.
class ResultsScreenTest : public testsupport::LocalKeloFixture {
 protected:
  ResultsScreenTest() {
    installHostPointingAtLocalSearch(device.path());
    resetSearchProcessState();
    kit = KeloSearchKit::sharedInstance();
    SearchResultsViewModel::reset();
    searchkit::SearchKitConfig::setEnabledServices({"quillos", "staffa", "personalContacts"});
    kelo.accountsService().tokens().addAccessToken(
        {"1001",
         "screen-token",
         clock->nowMilliseconds() + 3'600'000,
         {"kelosearch.searchapi.READ", "keloquillo.search.READ", "kelostaffa.employee.READ",
          "kelorolla.contactapi.READ"}});
    kelo.searchService().corpus().setService(
        "1001", "quillos", localkelo::CorpusRecords::forService("quillos", kScreenTopic, {}, 3));
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(adapter);
    kit->initialize(config, searchkit::SearchKitBuildType::unspecified);
    UserPrefManager::setWidgetDataDownloadCompleted(kScreenAccount);
    kit->setOriSearchDelegate(delegate);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
  }
  ~ResultsScreenTest() override {
    waitUntilIdle();
    SearchResultsViewModel::reset();
    resetSearchProcessState();
    platform::Bundle::resetMain();
  }

  // The query screen opened on `defaultService`, then `query` sent from it.
  std::shared_ptr<SearchResultsViewController> search(
      const std::optional<std::vector<std::string>>& services = kScreenServices,
      const std::string& defaultService = "quillos", const std::string& query = kScreenTopic) {
    if (services) UserPrefManager::setOrderedServiceListForUser(*services, kScreenAccount);
    UserPrefManager::setDefaultServiceForUser(defaultService, kScreenAccount);
    kit->openSearchUI(host, nullptr);
    waitUntilIdle();
    SearchResultsViewModel::QueryVC::suggestionPageSearchText = query;
    kit->presentResultVC(false);
    waitUntilIdle();
    return std::dynamic_pointer_cast<SearchResultsViewController>(navigation->topViewController());
  }
  // The services each search asked for, in the order sent.
  std::vector<std::string> searchedServices() {
    std::vector<std::string> asked;
    for (const auto& request : kelo.search().requests()) {
      if (request.path != localkelo::SearchService::kSearchPath) continue;
      asked.push_back(request.queryItem("services_list").value_or(formItem(request.body, "services_list")));
    }
    return asked;
  }
  static std::string formItem(const std::string& body, const std::string& name) {
    const auto start = body.find(name + "=");
    if (start == std::string::npos) return {};
    const auto from = start + name.size() + 1;
    auto value = body.substr(from, body.find('&', from) - from);
    for (std::size_t comma; (comma = value.find("%2C")) != std::string::npos;) value.replace(comma, 3, ",");
    return value;
  }
  static std::vector<std::string> tabServices(const SearchResultsViewController& screen) {
    std::vector<std::string> services;
    for (const auto& page : screen.viewControllers) {
      const auto table = std::dynamic_pointer_cast<TableViewController>(page);
      services.push_back(table ? table->itemInfo.serviceName.value_or("?") : "not a table");
    }
    return services;
  }
  static bool hasFilterChip(const ResultVCSearchBar& bar) {
    return bar.rightView() && bar.rightView()->tag() == ResultVCSearchBar::kFilterButtonTag &&
           std::dynamic_pointer_cast<searchkit::FilterButtonView>(bar.rightView()) &&
           bar.rightViewMode() == ui::TextFieldViewMode::always;
  }

  // The facade made anew for the test.
  std::shared_ptr<KeloSearchKit> kit;
  // The facade holds its adapter weakly.
  std::shared_ptr<TokenAdapter> adapter = std::make_shared<TokenAdapter>("1001", "screen-token");
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  std::shared_ptr<ui::ViewController> host = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> navigation =
      ui::NavigationController::withRootViewController(host);
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};

TEST_F(ResultsScreenTest, OpensOnTheDefaultTabWithATabPerServiceAndSearchesIt) {
  const auto screen = search();
  ASSERT_TRUE(screen);
  EXPECT_EQ(tabServices(*screen), kScreenServices);
  EXPECT_EQ(screen->tabBarView->numberOfItems(0), 4);
  EXPECT_EQ(screen->currentIndex, 1);
  EXPECT_EQ(screen->tabBarView->selectedIndex, 1);
  EXPECT_FALSE(SearchResultsViewModel::firstTimeSearch) << "the first search is under way";
  // The All tab beside it, redrawn when the reply lands, may go on to its next batch as its list ends.
  ASSERT_FALSE(searchedServices().empty());
  EXPECT_EQ(searchedServices().front(), "quillos") << "the current tab searches first";
  EXPECT_FALSE(screen->nothingToSearchView());

  EXPECT_EQ(screen->navigationItem().titleView(), screen->searchBar());
  EXPECT_EQ(screen->searchBar()->text(), kScreenTopic);
  EXPECT_EQ(screen->searchBar()->layoutMargins(), (ui::EdgeInsets{0, 5, 0, 5}));
  ASSERT_EQ(screen->navigationItem().leftBarButtonItems().size(), 1U);
  ASSERT_EQ(screen->navigationItem().rightBarButtonItems().size(), 1U);
  EXPECT_TRUE(screen->navigationItem().leftBarButtonItems().front()->image());
  EXPECT_FALSE(screen->navigationItem().leftBarButtonItems().front()->title());

  // Turned: the bar takes the new width and its margins, the pages keep their tab.
  screen->searchBar()->setLayoutMargins({});
  screen->viewWillTransition({800, 400}, nullptr);
  EXPECT_EQ(screen->searchBar()->frame().width(), 800);
  EXPECT_EQ(screen->searchBar()->layoutMargins(), (ui::EdgeInsets{0, 5, 0, 5}));
  EXPECT_EQ(screen->currentIndex, 1);

  // The more-options button opens the sheet for the current table.
  searchkit::ResultVCUseCases::reset();
  ASSERT_TRUE(testsupport::tapByName(*screen->navigationItem().rightBarButtonItems().front()).succeeded());
  EXPECT_TRUE(searchkit::ResultVCUseCases::sharedInstance().alertController);
  searchkit::ResultVCUseCases::sharedInstance().alertController->dismiss(false);
  waitUntilIdle();

  // A mail composer a quick action put over the screen goes when the user is done with it.
  const auto mail = std::make_shared<ui::MailComposeViewController>();
  screen->present(mail, false);
  waitUntilIdle();
  ASSERT_EQ(screen->presentedViewController(), mail);
  screen->mailComposeControllerDidFinish(*mail, ui::MailComposeResult::sent, std::nullopt);
  waitUntilIdle();
  EXPECT_FALSE(screen->presentedViewController());

  // The back button tells the host and leaves the search.
  ASSERT_TRUE(testsupport::tapByName(*screen->navigationItem().leftBarButtonItems().front()).succeeded());
  waitUntilIdle();
  EXPECT_EQ(delegate->backPresses, 1);
}

// The bar's pictures cannot be read: its back and more buttons show their words, and a tap on the
// back button's words leaves the search.
TEST_F(ResultsScreenTest, BarButtonsWhosePicturesCannotBeReadShowTheirWords) {
  const auto kit = device.path() / "kit";
  std::filesystem::copy(searchkit::resourcesDirectory(), kit, std::filesystem::copy_options::recursive);
  for (const char* picture : {"searchsdk-back.png", "searchsdk-more.png"}) std::filesystem::remove(kit / picture);
  KeloSearchKit::setFrameworkBundle(platform::Bundle(kit));
  const auto screen = search();
  KeloSearchKit::setFrameworkBundle(std::nullopt);
  ASSERT_TRUE(screen);
  const auto& item = screen->navigationItem();
  ASSERT_EQ(item.leftBarButtonItems().size(), 1U);
  ASSERT_EQ(item.rightBarButtonItems().size(), 1U);
  EXPECT_EQ(item.leftBarButtonItems().front()->displayTitle(), "Back");
  EXPECT_EQ(item.rightBarButtonItems().front()->displayTitle(), "More options");
  ui::ScreenDriver driver;
  ASSERT_TRUE(driver.tap(ui::ViewQuery::title("Back")).succeeded()) << ui::ScreenRenderer::renderKeyWindow();
  waitUntilIdle();
  EXPECT_EQ(delegate->backPresses, 1);
}

TEST_F(ResultsScreenTest, OnTheAllTabTheFirstSearchAsksForTheFirstServicesOfTheList) {
  const auto screen = search(kScreenServices, "all");
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->currentIndex, 0);
  const auto asked = searchedServices();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), "quillos,staffa,personalContacts");
  EXPECT_EQ(screen->searchBar()->placeholder(), " Search across Kelo...");
  EXPECT_FALSE(screen->searchBar()->rightView());
}

TEST_F(ResultsScreenTest, SwitchingTabsSearchesOnlyWhatIsNotStoredAndMovesTheFilterChip) {
  const auto screen = search();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(
      pumpUntil([] { return SearchResultsViewModel::serviceMultiPortalSections.count("quillos") > 0; }));
  const auto bar = screen->searchBar();
  EXPECT_TRUE(hasFilterChip(*bar)) << "mail has filters";

  struct Step {
    int tab;
    std::string service;
    std::optional<std::string> searched;
    bool filterChip;
  };
  const std::vector<Step> steps = {
      {2, "staffa", "staffa", true},
      {3, "personalContacts", "personalContacts", false},
      {1, "quillos", std::nullopt, true},
  };
  for (const auto& step : steps) {
    const auto before = searchedServices().size();
    ASSERT_TRUE(screen->tabBarView->tapItem(ui::IndexPath::forItem(step.tab, 0)));
    waitUntilIdle();
    EXPECT_EQ(screen->currentIndex, step.tab);
    EXPECT_EQ(SearchResultsViewModel::selectedServiceIndex, step.tab);
    EXPECT_EQ(SearchResultsViewModel::selectedServiceName, step.service);
    const auto asked = searchedServices();
    if (step.searched) {
      ASSERT_EQ(asked.size(), before + 1) << step.service;
      EXPECT_EQ(asked.back(), *step.searched);
    } else {
      EXPECT_EQ(asked.size(), before) << step.service << " has its results stored";
    }
    EXPECT_EQ(hasFilterChip(*bar), step.filterChip) << step.service;
  }

  // The All tab asks only for the services with nothing stored.
  ASSERT_TRUE(screen->tabBarView->tapItem(ui::IndexPath::forItem(0, 0)));
  waitUntilIdle();
  EXPECT_FALSE(hasFilterChip(*bar));
  EXPECT_EQ(bar->rightViewMode(), ui::TextFieldViewMode::never);
  const auto asked = searchedServices();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().find("quillos"), std::string::npos) << asked.back();
}

TEST_F(ResultsScreenTest, ASwipedPagerSelectsItsTabInTheStrip) {
  const auto screen = search();
  ASSERT_TRUE(screen);
  waitUntilIdle();
  const auto pager = screen->containerView;
  const double width = pager->bounds().width();
  ASSERT_GT(width, 0);
  const int opened = static_cast<int>(screen->currentIndex);
  // A finger across a page, as a person swipes: two pages on, then one back.
  for (const auto& [step, direction] : {std::pair{1, 1.0}, std::pair{2, 1.0}, std::pair{1, -1.0}}) {
    const int page = opened + step;
    const double from = pager->contentOffset().x;
    pager->drag({{from + 0.25 * direction * width, 0},
                 {from + 0.5 * direction * width, 0},
                 {from + 0.75 * direction * width, 0},
                 {from + direction * width, 0}});
    waitUntilIdle();
    EXPECT_EQ(screen->currentIndex, page);
    EXPECT_EQ(screen->tabBarView->selectedIndex, page);
    EXPECT_EQ(screen->tabBarView->indexPathsForSelectedItems(),
              std::vector<ui::IndexPath>{ui::IndexPath::forItem(page, 0)})
        << "the strip selects the page's tab, not the one it opened on";
  }
}

TEST_F(ResultsScreenTest, TheSearchBarReadsTheTabItShowsClampedToTheTabs) {
  const auto screen = search();
  ASSERT_TRUE(screen);
  const auto bar = screen->searchBar();
  struct Case {
    const char* name;
    std::int64_t index;
    bool mention;
    std::optional<std::string> placeholder;
    bool filterChip;
  };
  const std::vector<Case> cases = {
      {"all", 0, false, " Search across Kelo...", false},
      {"a service", 1, false, "Search...", true},
      {"contacts", 3, false, "Search...", false},
      {"beyond the tabs: the last", 99, false, "Search...", false},
      {"a service with a mention", 1, true, std::nullopt, true},
  };
  for (const auto& c : cases) {
    SearchResultsViewModel::selectedServiceIndex = c.index;
    screen->currentIndex = static_cast<int>(std::min<std::int64_t>(c.index, 3));
    SearchResultsViewModel::ResultVC::isContactSearch = c.mention;
    SearchResultsViewModel::ResultVC::KUID = c.mention ? 2002 : -1;
    bar->setUp();
    drainMain();
    EXPECT_EQ(bar->placeholder(), c.placeholder) << c.name;
    EXPECT_EQ(hasFilterChip(*bar), c.filterChip) << c.name;
    EXPECT_EQ(bar->leftView() != nullptr, c.mention) << c.name;
    if (!c.mention) {
      EXPECT_EQ(bar->textRect(bar->bounds()).minX(), 10) << c.name << ": no left view";
    }
  }
  // The query bar reads the clamped tab too.
  SearchResultsViewModel::selectedServiceIndex = 99;
  EXPECT_EQ(searchkit::QueryVCSearchBar::selectedServiceKey(), "personalContacts");
}

// Taps by what the screen prints: the photo unfolds into one name chip and the search stays where
// it is (the bar around it does not take the tap); the chip's close control folds it back.
TEST_F(ResultsScreenTest, TheMentionPhotoUnfoldsIntoOneNameChipAndFoldsBack) {
  const auto screen = search();
  ASSERT_TRUE(screen);
  const auto bar = screen->searchBar();
  SearchResultsViewModel::ResultVC::isContactSearch = true;
  SearchResultsViewModel::ResultVC::KUID = 2002;
  SearchResultsViewModel::ResultVC::contactName = "Mira Shah";
  bar->setUp();
  drainMain();
  const double height = bar->frame().height();
  ASSERT_GT(height, 8);
  ASSERT_TRUE(bar->leftView());
  EXPECT_EQ(bar->leftView()->frame(), ui::Rect(0, 0, height - 8, height));
  const auto printed = [] { return ui::ScreenRenderer::renderKeyWindow(); };
  const std::string photo = std::string("View [") + ResultVCSearchBar::kContactViewIdentifier + "]";
  const std::string close = std::string("View [") + ResultVCSearchBar::kNameChipCloseIdentifier + "]";
  ASSERT_NE(printed().find(photo), std::string::npos) << printed();
  EXPECT_EQ(printed().find("Mira Shah"), std::string::npos) << printed();

  ui::ScreenDriver driver;
  for (int tap = 0; tap < 2; ++tap) {
    const auto tapped = driver.tap(ui::ViewQuery::any(ResultVCSearchBar::kContactViewIdentifier));
    ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason() << "\n" << printed();
    waitUntilIdle();
  }
  EXPECT_EQ(navigation->topViewController(), screen) << "the query screen stays closed";
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_FALSE(bar->isFirstResponder());
  const auto unfolded = printed();
  const auto name = unfolded.find("Label \"Mira Shah\"");
  ASSERT_NE(name, std::string::npos) << unfolded;
  EXPECT_EQ(unfolded.find("Label \"Mira Shah\"", name + 1), std::string::npos) << "one chip\n" << unfolded;
  EXPECT_NE(unfolded.find(close), std::string::npos) << unfolded;
  EXPECT_TRUE(SearchResultsViewModel::ResultVC::isNamelabledisplay);
  const double c = height - 8;
  const double nameWidth = ui::Font::systemFont(15).widthOf("Mira Shah");
  const double chipWidth = std::min(bar->frame().width() / 2 - height, nameWidth) + 5 + (c + 4) + 5;
  EXPECT_EQ(bar->leftView()->frame().width(), (height - 8) + chipWidth);

  ASSERT_TRUE(driver.tap(ui::ViewQuery::any(ResultVCSearchBar::kNameChipCloseIdentifier)).succeeded());
  waitUntilIdle();
  EXPECT_EQ(navigation->topViewController(), screen);
  EXPECT_FALSE(SearchResultsViewModel::ResultVC::isNamelabledisplay);
  const auto folded = printed();
  EXPECT_EQ(folded.find("Mira Shah"), std::string::npos) << folded;
  EXPECT_NE(folded.find(photo), std::string::npos) << folded;
  EXPECT_EQ(bar->leftView()->frame().width(), height - 8) << "the photo alone again";
}

TEST_F(ResultsScreenTest, AnIndexBeyondTheTabsOpensTheLastTabAndKeepsTheStoredIndex) {
  UserPrefManager::setOrderedServiceListForUser(kScreenServices, kScreenAccount);
  kit->openSearchUI(host, nullptr);
  waitUntilIdle();
  SearchResultsViewModel::selectedServiceIndex = 7;
  SearchResultsViewModel::QueryVC::suggestionPageSearchText = kScreenTopic;
  kit->presentResultVC(false);
  waitUntilIdle();
  const auto screen = std::dynamic_pointer_cast<SearchResultsViewController>(navigation->topViewController());
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->currentIndex, 3);
  EXPECT_EQ(SearchResultsViewModel::selectedServiceIndex, 7) << "kept until the next tab change";
  EXPECT_EQ(searchedServices(), (std::vector<std::string>{"personalContacts"}));
  EXPECT_FALSE(hasFilterChip(*screen->searchBar()));
}

// No service list, or an empty one: no pages, nothing searched and so no "No results found", but the
// download's failure in their place, with Retry.
TEST_F(ResultsScreenTest, WithoutTabsTheScreenSearchesNothingAndSaysWhyWithRetry) {
  struct Case {
    const char* name;
    std::optional<std::vector<std::string>> services;
  };
  for (const auto& c : {Case{"an empty list", std::vector<std::string>{}}, Case{"no list", std::nullopt}}) {
    if (c.services) UserPrefManager::setOrderedServiceListForUser(*c.services, kScreenAccount);
    SearchResultsViewModel::selectedServiceIndex = 5;
    SearchResultsViewModel::firstTimeSearch = true;
    const auto screen = SearchResultsViewController::vcInstanceFromStoryboard();
    navigation->pushViewController(screen, false);
    // An order too short to search by asks for the widget data, which this server does not have.
    waitUntilIdle();
    EXPECT_TRUE(screen->viewControllers.empty()) << c.name;
    EXPECT_EQ(screen->currentIndex, 0) << c.name;
    EXPECT_EQ(screen->tabBarView->numberOfItems(0), 0) << c.name;
    EXPECT_TRUE(screen->calculateWidths().empty()) << c.name;
    EXPECT_EQ(SearchResultsViewModel::selectedServiceIndex, 5) << c.name << ": no tab switched";
    ASSERT_TRUE(screen->nothingToSearchView()) << c.name;
    EXPECT_EQ(screen->nothingToSearchView()->superview(), screen->view()) << c.name;
    EXPECT_EQ(screen->nothingToSearchView()->errorMessageSubject->text(), "Data sync failed") << c.name;
    EXPECT_FALSE(screen->nothingToSearchView()->retryButton->isHidden()) << c.name;
    EXPECT_FALSE(screen->searchBar()->rightView()) << c.name;
    EXPECT_FALSE(screen->searchBar()->placeholder()) << c.name << ": no tab, no placeholder";
    EXPECT_TRUE(searchedServices().empty()) << c.name;
    navigation->popToRootViewController(false);
    drainMain();
  }
}

TEST_F(ResultsScreenTest, TouchingTheSearchBarBringsBackTheStackedQueryScreenWithTheSearch) {
  const auto screen = search();
  ASSERT_TRUE(screen);
  const auto query =
      std::dynamic_pointer_cast<searchkit::SearchQueryViewController>(navigation->viewControllers()[1]);
  ASSERT_TRUE(query);
  ASSERT_TRUE(screen->tabBarView->tapItem(ui::IndexPath::forItem(2, 0)));
  waitUntilIdle();
  SearchResultsViewModel::QueryVC::suggestionPageSearchText.clear();
  screen->didBeginEditing(*screen->searchBar());
  waitUntilIdle();
  EXPECT_EQ(navigation->topViewController(), query) << "the same query screen, moved to the top";
  EXPECT_EQ(std::count(navigation->viewControllers().begin(), navigation->viewControllers().end(), query), 1);
  EXPECT_EQ(SearchResultsViewModel::QueryVC::suggestionPageSearchText, kScreenTopic);
  EXPECT_EQ(SearchResultsViewModel::selectedServiceIndex, 2);
}

TEST_F(ResultsScreenTest, ASecondQueryReusesTheStackedScreenOnTheNewTabAndSearchesIt) {
  const auto screen = search();
  ASSERT_TRUE(screen);
  screen->didBeginEditing(*screen->searchBar());
  waitUntilIdle();
  ASSERT_NE(navigation->topViewController(), screen);

  SearchResultsViewModel::selectedServiceIndex = 2;
  SearchResultsViewModel::QueryVC::suggestionPageSearchText = "report";
  kit->presentResultVC(false);
  waitUntilIdle();
  EXPECT_EQ(navigation->topViewController(), screen) << "the same screen, taken out of the stack";
  EXPECT_EQ(std::count(navigation->viewControllers().begin(), navigation->viewControllers().end(),
                       std::static_pointer_cast<ui::ViewController>(screen)),
            1);
  EXPECT_EQ(screen->currentIndex, 2);
  EXPECT_EQ(screen->searchBar()->text(), "report");
  EXPECT_EQ(searchedServices().back(), "staffa");
}

TEST_F(ResultsScreenTest, ANewServiceOrderReplacesTheTablesAndLetsTheOldOnesGo) {
  const auto screen = search();
  ASSERT_TRUE(screen);
  const std::weak_ptr<ui::ViewController> oldTable = screen->viewControllers.front();
  UserPrefManager::setOrderedServiceListForUser({"all", "staffa"}, kScreenAccount);
  SearchResultsViewModel::isViewControllersAltered = true;
  screen->reloadPagerTabStripView();
  waitUntilIdle();
  EXPECT_EQ(tabServices(*screen), (std::vector<std::string>{"all", "staffa"}));
  EXPECT_EQ(screen->currentIndex, 1) << "lowered to the last tab";
  EXPECT_TRUE(oldTable.expired()) << "nothing keeps a replaced table";
}

// A search reply may place a contact's photo anywhere: on another port of the contacts host it is
// fetched without the user's token, while the photo on the host's own port carries it.
TEST_F(ResultsScreenTest, AContactPhotoOnAnotherPortOfTheContactsHostIsFetchedWithoutTheToken) {
  constexpr int kOtherPort = 8443;
  ASSERT_TRUE(serveContactPhoto(kelo, "7", "searchsdk-lorra"));
  ASSERT_TRUE(platform::net::NetworkRouting::shared().mapHost("contacts.kelo.test", "127.0.0.1",
                                                              kelo.search().port(), kOtherPort));
  const auto contact = [](const std::string& id, const std::string& name, const std::string& photo) {
    const nlohmann::json record{{"contact_id", id},  {"account_id", "9"},
                                {"full_name", name}, {"email_address", id + "@example.test"},
                                {"service", "mail"}, {"type_of_contact", "personal"},
                                {"photo", photo},    {"usage_count", "1"}};
    return localkelo::SearchCorpus::Record{name, 0, record.dump()};
  };
  kelo.searchService().corpus().setService(
      "1001", "personalContacts",
      {{"",
        {contact("31", "budget Ann", "https://contacts.kelo.test:8443/file/download?ID=7&fs=thumb&t=user"),
         contact("32", "budget Ravi", "https://contacts.kelo.test/file/download?ID=9&fs=thumb&t=user")},
        ""}});
  const auto screen = search(kScreenServices, "personalContacts");
  ASSERT_TRUE(screen);
  const auto photoRequests = [this] {
    std::vector<localkelo::RecordedRequest> found;
    for (const auto& request : kelo.search().requests())
      if (request.path == localkelo::SearchService::kContactPhotoPath) found.push_back(request);
    return found;
  };
  ASSERT_TRUE(pumpUntil([&] { return photoRequests().size() >= 2; }));
  ASSERT_TRUE(waitUntilIdle());
  for (const auto& request : photoRequests()) {
    const auto sent = request.header("Authorization").value_or("");
    if (request.queryItem("ID") == "7") {
      EXPECT_EQ(sent, "") << "another port of the host";
    } else {
      EXPECT_EQ(sent, "Kelo-oauthtoken screen-token") << request.query;
    }
  }
}

}  // namespace
}  // namespace searchkittest
