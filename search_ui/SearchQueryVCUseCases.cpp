#include "search_ui/SearchQueryVCUseCases.h"

#include <algorithm>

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

constexpr const char* kSuggestionFetchFailed = "Error while fetching data from core data";
constexpr const char* kAllServices = "all";

void tellSuggestionFetchFailed(const char* operation) {
  SearchKitLogger::errorLog(std::string(kSuggestionFetchFailed) + " in " + operation);
  if (const auto listener = hostListener(&SearchKitEventListeners::getErrorListener)) listener->dbRecordFetchFailed();
}

// The user the adapter answers now.
std::optional<std::int64_t> suggestionAccount() {
  return KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUserKUID());
}

Predicate ofAccount(std::int64_t account) { return Predicate::equal("account_kuid", account); }

// The user's listed services; "all" alone when the user has none stored.
Predicate ofListedServices(std::int64_t account) {
  const auto ordered = UserPrefManager::getOrderedServiceListForUser(account);
  std::vector<Value> services;
  if (ordered && !ordered->empty()) {
    services.assign(ordered->begin(), ordered->end());
  } else {
    services.emplace_back(std::string(kAllServices));
  }
  return Predicate::allOf({ofAccount(account), Predicate::in("service_name", std::move(services))});
}

std::size_t limitOf(std::int64_t count) { return count > 0 ? static_cast<std::size_t>(count) : 0; }

template <class Entity>
std::optional<std::vector<std::shared_ptr<Entity>>> fetchAs(platform::objectstore::ManagedObjectContext& context,
                                                             const FetchRequest& request) {
  const auto rows = context.fetch(request);
  if (!rows) return std::nullopt;
  std::vector<std::shared_ptr<Entity>> typed;
  for (const auto& row : *rows) {
    if (auto entity = std::dynamic_pointer_cast<Entity>(row)) typed.push_back(std::move(entity));
  }
  return typed;
}

std::string textOf(const Value& value) {
  const auto* text = std::get_if<std::string>(&value);
  return text ? *text : std::string();
}

}  // namespace

SearchQueryVCUseCases::SearchQueryVCUseCases() : currentUser_(suggestionAccount()) {
  if (const auto stack = KeloSearchKit::sharedInstance()->coreDataStack()) childContext_ = stack->context();
}

void SearchQueryVCUseCases::searchContacts(const std::string& searchString, std::int64_t fetchCount) {
  if (!childContext_ || !currentUser_) return;
  const auto limit = fetchCount == kCurrentLimit ? numberOfContactsRequested : fetchCount;
  // The store reads 0 as no limit at all: a non-positive limit shows no contact.
  if (limit <= 0) {
    contacts_.clear();
    return;
  }
  auto predicate = ofAccount(*currentUser_);
  if (!searchString.empty()) {
    predicate = Predicate::allOf({Predicate::anyOf({Predicate::containsIgnoringCase("first_last_name", searchString),
                                                    Predicate::containsIgnoringCase("last_first_name", searchString),
                                                    Predicate::containsIgnoringCase("email_address", searchString),
                                                    Predicate::containsIgnoringCase("nick_name", searchString)}),
                                  std::move(predicate)});
  }
  const FetchRequest request{UserContacts::kEntityName, std::move(predicate), {{"usage_count", false}},
                             limitOf(limit)};
  if (auto rows = fetchAs<UserContacts>(*childContext_, request)) {
    contacts_ = std::move(*rows);
  } else {
    tellSuggestionFetchFailed("searchContacts");
  }
}

std::optional<std::vector<HistorySuggestion>> SearchQueryVCUseCases::historyRows(const std::string& searchString,
                                                                              std::int64_t mention,
                                                                              std::int64_t limit) {
  if (!childContext_ || !currentUser_) return std::nullopt;
  if (limit <= 0) return std::vector<HistorySuggestion>();
  std::vector<Predicate> conditions;
  if (!searchString.empty()) conditions.push_back(Predicate::containsIgnoringCase("search_query", searchString));
  if (mention != -1) conditions.push_back(Predicate::in("mention_kuid", {std::int64_t{-1}, mention}));
  conditions.push_back(ofAccount(*currentUser_));
  const FetchRequest request{SearchHistory::kEntityName, Predicate::allOf(std::move(conditions)),
                             {{"timestamp", false}}, limitOf(limit)};
  // One row per distinct query and mention, ordered by its newest run.
  const auto groups = childContext_->fetchGroups(request, {"search_query", "mention_kuid", "mention_contact_name"},
                                                 "timestamp");
  if (!groups) {
    tellSuggestionFetchFailed("searchHistory");
    return std::nullopt;
  }
  std::vector<HistorySuggestion> rows;
  for (const auto& group : *groups) {
    HistorySuggestion row;
    row.search_query = textOf(group.at("search_query"));
    if (const auto* kuid = std::get_if<std::int64_t>(&group.at("mention_kuid"))) row.mention_kuid = *kuid;
    row.mention_contact_name = textOf(group.at("mention_contact_name"));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<std::vector<std::shared_ptr<SavedSearches>>> SearchQueryVCUseCases::savedSearchRows(
    const std::string& searchString, std::int64_t limit) {
  // Read anew: the saved searches follow the user the adapter answers now.
  const auto account = suggestionAccount();
  if (!childContext_ || !account) return std::nullopt;
  if (limit <= 0) return std::vector<std::shared_ptr<SavedSearches>>();
  auto predicate = ofListedServices(*account);
  if (!searchString.empty()) {
    predicate = Predicate::allOf({Predicate::containsIgnoringCase("saved_search_name", searchString),
                                  std::move(predicate)});
  }
  const FetchRequest request{SavedSearches::kEntityName, std::move(predicate), {{"lmtime", false}}, limitOf(limit)};
  auto rows = fetchAs<SavedSearches>(*childContext_, request);
  if (!rows) tellSuggestionFetchFailed("searchSavedSearches");
  return rows;
}

void SearchQueryVCUseCases::searchHistory(const std::string& searchString) {
  auto rows = historyRows(searchString, SearchResultsViewModel::QueryVC::suggestionKUID.value_or(-1),
                          numberOfHistoryRequested);
  if (rows) history_ = std::move(*rows);
}

void SearchQueryVCUseCases::searchSavedSearches(const std::string& searchString) {
  auto rows = savedSearchRows(searchString, numberOfSavedSearchesRequested);
  if (rows) savedSearches_ = std::move(*rows);
}

std::vector<HistorySuggestion> SearchQueryVCUseCases::fetchRecentSearches(std::size_t limit) {
  auto rows = historyRows("", -1, static_cast<std::int64_t>(limit));
  if (!rows) return {};
  history_ = *rows;
  return std::move(*rows);
}

std::vector<std::shared_ptr<SavedSearches>> SearchQueryVCUseCases::fetchSavedSearches(std::size_t limit) {
  auto rows = savedSearchRows("", static_cast<std::int64_t>(limit));
  if (!rows) return {};
  savedSearches_ = *rows;
  return std::move(*rows);
}

}  // namespace searchkit
