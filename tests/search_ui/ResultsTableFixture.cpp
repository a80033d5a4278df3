#include "tests/search_ui/ResultsTableFixture.h"

#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/TokenStore.h"
#include "localkelo/search/CorpusRecords.h"
#include "localkelo/search/SearchCorpus.h"
#include "localkelo/search/SearchScript.h"
#include "localkelo/search/SearchService.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/HelpaPortals.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/MultiPortalResultViewModel.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "platform/ui/TableView.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/UserPrefManager.h"

namespace searchkittest {

using State = searchkit::SearchResultsViewModel;

ResultsTableFixture::ResultsTableFixture() {
  kelo.accountsService().tokens().addAccessToken({std::to_string(kUser), tokenOf(kUser),
                                                  clock->nowMilliseconds() + 365LL * 24 * 3'600'000,
                                                  searchkit::SearchKitConfig::getRequiredOAuthScopes()});
  auto& context = *searchkit::KeloSearchKit::sharedInstance()->coreDataStack()->context();
  searchkit::HelpaPortals::make(71, 0, "Support", true, kUser, context);
  searchkit::HelpaPortals::make(72, 1, "Sales", false, kUser, context);
  searchkit::HelpaPortals::make(73, 2, "Billing desk", false, kUser, context);
  EXPECT_FALSE(context.save());
  // Drawing the records is costly and gives the same ones each time: drawn once per process.
  static const auto tribo = localkelo::CorpusRecords::forService("tribo", kTopic, {}, 60);
  static const auto helpa = localkelo::CorpusRecords::forService("helpa", kTopic, {"71", "72", "73"}, 30);
  static const auto jabbro = localkelo::CorpusRecords::forService("jabbro", kTopic, {}, 5);
  auto& corpus = kelo.searchService().corpus();
  const auto account = std::to_string(kUser);
  corpus.setService(account, "tribo", tribo);
  corpus.setService(account, "helpa", helpa);
  corpus.setService(account, "jabbro", jabbro);
  searchkit::UserPrefManager::setOrderedServiceListForUser(
      {"all", "documents", "staffa", "website", "tribo", "helpa", "jabbro"}, kUser);
  State::reset();
  dispatch(kTopic);
  screen = searchkit::SearchResultsViewController::vcInstanceFromStoryboard();
}

ResultsTableFixture::~ResultsTableFixture() {
  kelo.searchService().searchScript().stop();
  waitUntilIdle();
  State::reset();
}

std::shared_ptr<searchkit::TableViewController> ResultsTableFixture::table(const std::string& service) {
  auto made = std::make_shared<searchkit::TableViewController>(platform::ui::TableViewStyle::grouped,
                                                               searchkit::IndicatorInfo{service, service});
  screen->addChild(made);
  screen->view()->addSubview(made->view());
  // These tests follow the searches alone: drawing, which asks for further pages, batches and
  // portal sets as rows and headers come into view, would add requests of its own; the screen's
  // own tabs are reloaded by every reply.
  std::vector<std::shared_ptr<platform::ui::ViewController>> tables = screen->viewControllers;
  tables.push_back(made);
  for (const auto& page : tables) {
    const auto tab = std::dynamic_pointer_cast<searchkit::TableViewController>(page);
    if (!tab) continue;
    const auto view = tab->tableView();
    view->setDataSource({});
    view->setDelegate({});
    view->setPrefetchDataSource({});
  }
  return made;
}

void ResultsTableFixture::dispatch(const std::string& text, std::int64_t mentioned) {
  ++State::searchDispatchCount;
  State::ResultVC::searchText = text;
  State::ResultVC::KUID = mentioned;
  State::ResultVC::isContactSearch = mentioned != -1;
  State::serviceMultiPortalSections.clear();
}

void ResultsTableFixture::settle(const std::shared_ptr<searchkit::TableViewController>& table) {
  EXPECT_TRUE(pumpUntil([&] { return !table->inCrementalSearchInProgress; }));
  EXPECT_TRUE(waitUntilIdle());
}

void ResultsTableFixture::searchAndWait(const std::shared_ptr<searchkit::TableViewController>& table,
                                        bool refresh) {
  table->searchAndGetData(State::ResultVC::searchText, refresh, std::nullopt);
  settle(table);
}

std::shared_ptr<searchkit::ServiceResultViewModel> ResultsTableFixture::section(
    const std::string& service, platform::ui::IndexPath portal) {
  const auto found = State::serviceMultiPortalSections.find(service);
  if (found == State::serviceMultiPortalSections.end()) return nullptr;
  const auto entry = found->second.find(portal);
  return entry == found->second.end() ? nullptr : entry->second->serviceSections;
}

int ResultsTableFixture::rows(const std::string& service, platform::ui::IndexPath portal) {
  const auto stored = section(service, portal);
  return stored ? static_cast<int>(stored->rowCount()) : -1;
}

std::vector<ResultsTableFixture::Parameters> ResultsTableFixture::searches() {
  std::vector<Parameters> sent;
  for (const auto& request : kelo.search().requests()) {
    if (request.path == localkelo::SearchService::kSearchPath) {
      sent.push_back(localkelo::SearchService::queryParameters(request));
    }
  }
  return sent;
}

}  // namespace searchkittest
