#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/objectstore/FetchedResultsControllerDelegate.h"
#include "search_ui/HistorySuggestion.h"

namespace platform::objectstore {
class FetchedResultsController;
class ManagedObjectContext;
}  // namespace platform::objectstore

namespace searchkit {

class SavedSearches;

// The query screen's suggestion data: three fetched-results controllers over the store, for the
// user's contacts, distinct recent searches and saved searches of the listed services, each
// fetched again for the typed text, with this object as their delegate. They track no later change:
// readers reload after a search. Main queue only. A current user id that is not a decimal number
// gives no suggestions.
class SearchQueryVCUseCases : public platform::objectstore::FetchedResultsControllerDelegate {
 public:
  using Controller = platform::objectstore::FetchedResultsController;
  // -1 as a fetch count: the current contact limit.
  static constexpr std::int64_t kCurrentLimit = -1;

  SearchQueryVCUseCases();
  ~SearchQueryVCUseCases() override;
  // Its controllers name it as their delegate.
  SearchQueryVCUseCases(const SearchQueryVCUseCases&) = delete;
  SearchQueryVCUseCases& operator=(const SearchQueryVCUseCases&) = delete;

  std::int64_t numberOfContactsRequested = 3;
  std::int64_t numberOfHistoryRequested = 3;
  std::int64_t numberOfSavedSearchesRequested = 3;

  // Each made on first use, empty without a store. The contacts are fetched by the first search;
  // the recent searches (grouped rows of "search_query", "mention_kuid" and
  // "mention_contact_name") and the saved searches at once.
  const std::shared_ptr<Controller>& fetchedResultsController();
  const std::shared_ptr<Controller>& histFetchedResultsController();
  const std::shared_ptr<Controller>& savedSearchFetchedResultsController();

  // Rows of a controller's one section: 0 before its first fetch or without a store.
  static std::size_t rowsOf(const std::shared_ptr<Controller>& controller);

  void searchContacts(const std::string& searchString, std::int64_t fetchCount);
  // While a contact is mentioned, only searches without a mention or with that contact.
  void searchHistory(const std::string& searchString);
  void searchSavedSearches(const std::string& searchString);

  // The newest rows, at most `limit`.
  std::vector<HistorySuggestion> fetchRecentSearches(std::size_t limit);
  std::vector<std::shared_ptr<SavedSearches>> fetchSavedSearches(std::size_t limit);

 private:
  std::optional<std::int64_t> currentUser_;
  std::shared_ptr<platform::objectstore::ManagedObjectContext> childContext_;
  std::shared_ptr<Controller> fetchedResultsController_;
  std::shared_ptr<Controller> histFetchedResultsController_;
  std::shared_ptr<Controller> savedSearchFetchedResultsController_;
};

}  // namespace searchkit
