#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search_ui/HistorySuggestion.h"

namespace platform::objectstore {
class ManagedObjectContext;
}

namespace searchkit {

class SavedSearches;
class UserContacts;

// The query screen's suggestion data: the user's contacts, distinct recent searches and saved
// searches of the listed services, each re-fetched for the typed text. Main queue only. A current
// user id that is not a decimal number gives no suggestions.
class SearchQueryVCUseCases {
 public:
  // -1 as a fetch count: the current contact limit.
  static constexpr std::int64_t kCurrentLimit = -1;

  SearchQueryVCUseCases();

  std::int64_t numberOfContactsRequested = 3;
  std::int64_t numberOfHistoryRequested = 3;
  std::int64_t numberOfSavedSearchesRequested = 3;

  const std::vector<std::shared_ptr<UserContacts>>& contacts() const { return contacts_; }
  const std::vector<HistorySuggestion>& history() const { return history_; }
  const std::vector<std::shared_ptr<SavedSearches>>& savedSearches() const { return savedSearches_; }

  void searchContacts(const std::string& searchString, std::int64_t fetchCount);
  // While a contact is mentioned, only searches without a mention or with that contact.
  void searchHistory(const std::string& searchString);
  void searchSavedSearches(const std::string& searchString);

  // The newest rows, at most `limit`.
  std::vector<HistorySuggestion> fetchRecentSearches(std::size_t limit);
  std::vector<std::shared_ptr<SavedSearches>> fetchSavedSearches(std::size_t limit);

 private:
  // None when the store or the user is missing or the fetch failed (then told to the host).
  std::optional<std::vector<HistorySuggestion>> historyRows(const std::string& searchString, std::int64_t mention,
                                                            std::int64_t limit);
  std::optional<std::vector<std::shared_ptr<SavedSearches>>> savedSearchRows(const std::string& searchString,
                                                                             std::int64_t limit);

  std::optional<std::int64_t> currentUser_;
  std::shared_ptr<platform::objectstore::ManagedObjectContext> childContext_;
  std::vector<std::shared_ptr<UserContacts>> contacts_;
  std::vector<HistorySuggestion> history_;
  std::vector<std::shared_ptr<SavedSearches>> savedSearches_;
};

}  // namespace searchkit
