/*
 * Supplies the search screen's suggestions: contacts, search history and saved searches. Each kind
 * has its own results controller, created on first use and then reused; a query rewrites that
 * controller's limit and predicate and fetches again. Predicates are always tied to an account,
 * either the user stored at construction or the one the adapter answers now. Without a database
 * context no controller exists, and the queries return empty or do nothing.
 */
#include "search_ui/SearchQueryVCUseCases.h"

#include <algorithm>

#include "platform/objectstore/FetchedResultsController.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/DataStore/SearchHistory.h"
#include "search_ui/DataStore/UserContacts.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/HostListener.h"
#include "search_ui/Listeners/SearchKitErrorListener.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {
namespace {

using platform::objectstore::FetchRequest;
using platform::objectstore::Predicate;
using platform::objectstore::Value;
using Controller = SearchQueryVCUseCases::Controller;

constexpr const char* kSuggestionFetchFailed = "Error while fetching data from core data";
constexpr const char* kAllServices = "all";

// Fetches and tells a failure to the log and the host; the controller keeps what it had.
void fetchAndReport(Controller& controller, const char* operation) {
  // A failure is only reported, so callers go on to read whatever rows the controller had before.
  if (controller.performFetch()) return;
  SearchKitLogger::errorLog(std::string(kSuggestionFetchFailed) + " in " + operation);
  if (const auto listener = hostListener(&SearchKitEventListeners::getErrorListener)) listener->dbRecordFetchFailed();
}

// The user the adapter answers now.
std::optional<std::int64_t> suggestionAccount() {
  return KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUserKUID());
}

// Without a numeric user nothing matches.
Predicate ofAccount(std::optional<std::int64_t> account) {
  return account ? Predicate::equal("account_kuid", *account) : Predicate::anyOf({});
}

// The user's listed services; "all" alone when the user has none stored.
Predicate ofListedServices(std::optional<std::int64_t> account) {
  if (!account) return ofAccount(account);
  // May be absent or empty; both lead to the single "all" entry.
  const auto ordered = UserPrefManager::getOrderedServiceListForUser(*account);
  std::vector<Value> services;
  if (ordered && !ordered->empty()) {
    services.assign(ordered->begin(), ordered->end());
  } else {
    services.emplace_back(std::string(kAllServices));
  }
  return Predicate::allOf({ofAccount(account), Predicate::in("service_name", std::move(services))});
}

// Guards the cast: a negative number converted directly to an unsigned size would become a huge
// limit.
std::size_t fetchLimitOf(std::int64_t limit) { return limit > 0 ? static_cast<std::size_t>(limit) : 0; }

// The store reads a limit of 0 as none at all, so a non-positive limit matches nothing instead.
void limitTo(Controller& controller, std::int64_t limit, Predicate predicate) {
  // Changes the controller's own request in place, so the values last until the next call and need
  // a new fetch to take effect. A limit of -5 gives a stored limit of 0 with a predicate that
  // matches nothing.
  auto& request = controller.fetchRequest();
  request.fetchLimit = fetchLimitOf(limit);
  request.predicate = limit > 0 ? std::move(predicate) : Predicate::anyOf({});
}

// An empty search adds no condition and leaves the predicate as it came.
Predicate containingText(const std::string& searchString, const char* key, Predicate predicate) {
  if (searchString.empty()) return predicate;
  return Predicate::allOf({Predicate::containsIgnoringCase(key, searchString), std::move(predicate)});
}

}  // namespace

// The user is read once here and kept. Contacts, history and the two fetch methods filter by it,
// so they do not follow a later change of user.
SearchQueryVCUseCases::SearchQueryVCUseCases() : currentUser_(suggestionAccount()) {
  if (const auto stack = KeloSearchKit::sharedInstance()->coreDataStack()) childContext_ = stack->context();
}

SearchQueryVCUseCases::~SearchQueryVCUseCases() = default;

// Counts the first section only; a missing controller, absent sections or an empty section list
// all give 0.
std::size_t SearchQueryVCUseCases::rowsOf(const std::shared_ptr<Controller>& controller) {
  const auto sections = controller ? controller->sections() : std::nullopt;
  return sections && !sections->empty() ? sections->front().numberOfObjects : 0;
}

// Unlike the other two controllers, this one is created without a predicate and is not fetched
// here; searchContacts does both.
const std::shared_ptr<Controller>& SearchQueryVCUseCases::fetchedResultsController() {
  if (!fetchedResultsController_ && childContext_) {
    FetchRequest request{UserContacts::kEntityName, std::nullopt, {{"usage_count", false}},
                         fetchLimitOf(numberOfContactsRequested)};
    fetchedResultsController_ = std::make_shared<Controller>(std::move(request), childContext_);
    fetchedResultsController_->setDelegate(this);
  }
  return fetchedResultsController_;
}

const std::shared_ptr<Controller>& SearchQueryVCUseCases::histFetchedResultsController() {
  if (!histFetchedResultsController_ && childContext_) {
    FetchRequest request{SearchHistory::kEntityName, std::nullopt, {{"timestamp", false}}};
    // One row per distinct query and mention, ordered by its newest run.
    request.resultType = platform::objectstore::FetchRequestResultType::dictionary;
    // The timestamp is left out on purpose of the result: adding it to the grouped columns would
    // split repeated runs of one query into separate rows.
    request.propertiesToFetch = {"search_query", "mention_kuid", "mention_contact_name"};
    request.propertiesToGroupBy = request.propertiesToFetch;
    request.returnsDistinctResults = true;
    histFetchedResultsController_ = std::make_shared<Controller>(std::move(request), childContext_);
    histFetchedResultsController_->setDelegate(this);
    // Applied after construction because limitTo works on the request held by the controller, and
    // before the first fetch so that it is already restricted to the account.
    limitTo(*histFetchedResultsController_, numberOfHistoryRequested, ofAccount(suggestionAccount()));
    fetchAndReport(*histFetchedResultsController_, "histFetchedResultsController");
  }
  return histFetchedResultsController_;
}

// The first call also fetches, so a search that creates the controller fetches twice: once here
// unfiltered by text, once with its own predicate.
const std::shared_ptr<Controller>& SearchQueryVCUseCases::savedSearchFetchedResultsController() {
  if (!savedSearchFetchedResultsController_ && childContext_) {
    FetchRequest request{SavedSearches::kEntityName, std::nullopt, {{"lmtime", false}}};
    savedSearchFetchedResultsController_ = std::make_shared<Controller>(std::move(request), childContext_);
    savedSearchFetchedResultsController_->setDelegate(this);
    limitTo(*savedSearchFetchedResultsController_, numberOfSavedSearchesRequested,
            ofListedServices(suggestionAccount()));
    fetchAndReport(*savedSearchFetchedResultsController_, "savedSearchFetchedResultsController");
  }
  return savedSearchFetchedResultsController_;
}

void SearchQueryVCUseCases::searchContacts(const std::string& searchString, std::int64_t fetchCount) {
  const auto& controller = fetchedResultsController();
  if (!controller) return;
  auto predicate = ofAccount(currentUser_);
  if (!searchString.empty()) {
    // The text may match any one of the four fields, but the account condition must hold as well.
    predicate = Predicate::allOf({Predicate::anyOf({Predicate::containsIgnoringCase("first_last_name", searchString),
                                                    Predicate::containsIgnoringCase("last_first_name", searchString),
                                                    Predicate::containsIgnoringCase("email_address", searchString),
                                                    Predicate::containsIgnoringCase("nick_name", searchString)}),
                                  std::move(predicate)});
  }
  // kCurrentLimit selects the configured number; any other count is used as given, so 0 finds
  // nothing.
  limitTo(*controller, fetchCount == kCurrentLimit ? numberOfContactsRequested : fetchCount, std::move(predicate));
  fetchAndReport(*controller, "searchContacts");
}

void SearchQueryVCUseCases::searchHistory(const std::string& searchString) {
  const auto& controller = histFetchedResultsController();
  if (!controller) return;
  // An absent mention and a stored -1 are treated alike, as no mention.
  const auto mention = SearchResultsViewModel::QueryVC::suggestionKUID.value_or(-1);
  auto predicate = ofAccount(currentUser_);
  if (mention != -1) {
    // Keeps history rows stored with -1 as well as those for the chosen person. With mention 42
    // the accepted values are -1 and 42; without a mention this condition is not added.
    predicate = Predicate::allOf({Predicate::in("mention_kuid", {std::int64_t{-1}, mention}), std::move(predicate)});
  }
  limitTo(*controller, numberOfHistoryRequested, containingText(searchString, "search_query", std::move(predicate)));
  fetchAndReport(*controller, "searchHistory");
}

void SearchQueryVCUseCases::searchSavedSearches(const std::string& searchString) {
  const auto& controller = savedSearchFetchedResultsController();
  if (!controller) return;
  // Read anew: the saved searches follow the user the adapter answers now.
  limitTo(*controller, numberOfSavedSearchesRequested,
          containingText(searchString, "saved_search_name", ofListedServices(suggestionAccount())));
  fetchAndReport(*controller, "searchSavedSearches");
}

// Leaves its limit and predicate on the shared history controller; searchHistory sets its own
// again before fetching.
std::vector<HistorySuggestion> SearchQueryVCUseCases::fetchRecentSearches(std::size_t limit) {
  const auto& controller = histFetchedResultsController();
  if (!controller) return {};
  limitTo(*controller, static_cast<std::int64_t>(limit), ofAccount(currentUser_));
  fetchAndReport(*controller, "fetchRecentSearches");
  std::vector<HistorySuggestion> rows;
  // Capped by the limit as well as the row count, since a failed fetch can leave more rows from an
  // earlier query: with limit 3 and 10 old rows, 3 are read.
  for (std::size_t row = 0; row < std::min(limit, rowsOf(controller)); ++row) {
    if (const auto dictionary = controller->dictionary(0, row)) rows.push_back(HistorySuggestion::fromRow(*dictionary));
  }
  return rows;
}

std::vector<std::shared_ptr<SavedSearches>> SearchQueryVCUseCases::fetchSavedSearches(std::size_t limit) {
  const auto& controller = savedSearchFetchedResultsController();
  if (!controller) return {};
  // Filters by the user stored at construction, whereas searchSavedSearches asks for the current
  // one.
  limitTo(*controller, static_cast<std::int64_t>(limit), ofListedServices(currentUser_));
  fetchAndReport(*controller, "fetchSavedSearches");
  std::vector<std::shared_ptr<SavedSearches>> rows;
  for (std::size_t row = 0; row < std::min(limit, rowsOf(controller)); ++row) {
    // An object of another type is skipped, so the result can be shorter than the row count.
    if (auto saved = std::dynamic_pointer_cast<SavedSearches>(controller->object(0, row))) {
      rows.push_back(std::move(saved));
    }
  }
  return rows;
}

}  // namespace searchkit
