/*
 * Holds searchable items, donated interactions and saved activities in memory, in one process-wide
 * state behind one mutex. Changes to the items go through operate, which applies them under the
 * lock unless the index is set to fail, then queues the completion. The two identifier lists use
 * helpers that take a pointer to the list member, and the failing switch does not affect them.
 * SearchableIndex::reset clears all three collections, not just the items.
 */
#include "platform/searchindex/SearchableIndex.h"

#include <algorithm>
#include <mutex>

#include "platform/foundation/DispatchQueue.h"

namespace platform::searchindex {
namespace {

constexpr const char* kErrorDomain = "SearchableIndexErrorDomain";
constexpr std::int64_t kIndexUnavailable = -1000;

struct State {
  std::mutex mutex;
  std::vector<SearchableItem> items;
  std::vector<std::string> interactions;
  std::vector<std::string> activities;
  bool failing = false;
};

State& state() {
  static State shared;
  return shared;
}

// Changes the state unless the index fails, then answers on a background queue.
void operate(const std::function<void(State&)>& change, SearchableIndex::Completion completion) {
  std::optional<Error> error;
  {
    auto& shared = state();
    std::lock_guard lock(shared.mutex);
    if (shared.failing) {
      error = Error::withDescription(kErrorDomain, kIndexUnavailable, "The search index is not available");
    } else {
      // Runs with the mutex held. The mutex is not recursive, so a change must not call items() or
      // start another operation.
      change(shared);
    }
  }
  // The change is already made or refused here, so a caller can read items() right after the call
  // without waiting for the completion.
  if (!completion) return;
  DispatchQueue::global(QualityOfService::utility)->async(
      [completion = std::move(completion), error] { completion(error); });
}

using List = std::vector<std::string> State::*;

// The member pointer picks which of State's string lists grows. Repeated identifiers are kept as
// repeats.
void append(List list, std::string identifier) {
  auto& shared = state();
  std::lock_guard lock(shared.mutex);
  (shared.*list).push_back(std::move(identifier));
}

std::vector<std::string> listed(List list) {
  auto& shared = state();
  std::lock_guard lock(shared.mutex);
  return shared.*list;
}

// The list is emptied even when there is no answer to give; the answer is queued only after the
// lock is released.
void emptyThenAnswer(List list, std::function<void()> answer) {
  {
    auto& shared = state();
    std::lock_guard lock(shared.mutex);
    (shared.*list).clear();
  }
  if (answer) DispatchQueue::global(QualityOfService::utility)->async(std::move(answer));
}

}  // namespace

SearchableIndex& SearchableIndex::defaultSearchableIndex() {
  static SearchableIndex index;
  return index;
}

void SearchableIndex::indexSearchableItems(std::vector<SearchableItem> items, Completion completion) {
  // Capturing the parameter by reference works because operate runs the change before it returns;
  // only the completion outlives the call.
  operate(
      [&items](State& shared) {
        for (auto& item : items) {
          // Erasing must come before the move below, which may empty the identifier compared here.
          // A replaced item goes to the end: indexing a, b, then a again leaves b, a. Within one
          // call the last item of an identifier wins.
          std::erase_if(shared.items, [&item](const SearchableItem& known) {
            return known.uniqueIdentifier == item.uniqueIdentifier;
          });
          shared.items.push_back(std::move(item));
        }
      },
      std::move(completion));
}

void SearchableIndex::deleteSearchableItems(std::vector<std::string> withIdentifiers, Completion completion) {
  operate(
      [&withIdentifiers](State& shared) {
        // Identifiers that match nothing are passed over without an error.
        std::erase_if(shared.items, [&withIdentifiers](const SearchableItem& item) {
          return std::find(withIdentifiers.begin(), withIdentifiers.end(), item.uniqueIdentifier) !=
                 withIdentifiers.end();
        });
      },
      std::move(completion));
}

void SearchableIndex::deleteSearchableItemsWithDomainIdentifiers(std::vector<std::string> domainIdentifiers,
                                                                 Completion completion) {
  operate(
      [&domainIdentifiers](State& shared) {
        // One domain identifier can remove many items. The comparison is exact: "a" does not
        // remove items of "a.b".
        std::erase_if(shared.items, [&domainIdentifiers](const SearchableItem& item) {
          return std::find(domainIdentifiers.begin(), domainIdentifiers.end(), item.domainIdentifier) !=
                 domainIdentifiers.end();
        });
      },
      std::move(completion));
}

void SearchableIndex::deleteAllSearchableItems(Completion completion) {
  operate([](State& shared) { shared.items.clear(); }, std::move(completion));
}

std::vector<SearchableItem> SearchableIndex::items() const {
  auto& shared = state();
  std::lock_guard lock(shared.mutex);
  return shared.items;
}

void SearchableIndex::setFailing(bool failing) {
  auto& shared = state();
  std::lock_guard lock(shared.mutex);
  shared.failing = failing;
}

void SearchableIndex::reset() {
  auto& shared = state();
  std::lock_guard lock(shared.mutex);
  shared.items.clear();
  shared.interactions.clear();
  shared.activities.clear();
  shared.failing = false;
}

void DonatedInteractions::donate(std::string identifier) { append(&State::interactions, std::move(identifier)); }

std::vector<std::string> DonatedInteractions::donated() { return listed(&State::interactions); }

void DonatedInteractions::deleteAll(SearchableIndex::Completion completion) {
  // The wrapper adapts the completion to the helper's argument-free answer. An absent completion
  // must become an empty function, or the helper would queue a wrapper that calls nothing and
  // throws.
  emptyThenAnswer(&State::interactions, completion ? [completion] { completion(std::nullopt); } : std::function<void()>());
}

void SavedUserActivities::save(std::string identifier) { append(&State::activities, std::move(identifier)); }

std::vector<std::string> SavedUserActivities::saved() { return listed(&State::activities); }

void SavedUserActivities::deleteAllSavedUserActivities(std::function<void()> completion) {
  emptyThenAnswer(&State::activities, std::move(completion));
}

}  // namespace platform::searchindex
