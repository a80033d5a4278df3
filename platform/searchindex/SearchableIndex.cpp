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
      change(shared);
    }
  }
  if (!completion) return;
  DispatchQueue::global(QualityOfService::utility)->async(
      [completion = std::move(completion), error] { completion(error); });
}

}  // namespace

SearchableIndex& SearchableIndex::defaultSearchableIndex() {
  static SearchableIndex index;
  return index;
}

void SearchableIndex::indexSearchableItems(std::vector<SearchableItem> items, Completion completion) {
  operate(
      [&items](State& shared) {
        for (auto& item : items) {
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

void DonatedInteractions::donate(std::string identifier) {
  auto& shared = state();
  std::lock_guard lock(shared.mutex);
  shared.interactions.push_back(std::move(identifier));
}

std::vector<std::string> DonatedInteractions::donated() {
  auto& shared = state();
  std::lock_guard lock(shared.mutex);
  return shared.interactions;
}

void DonatedInteractions::deleteAll(SearchableIndex::Completion completion) {
  {
    auto& shared = state();
    std::lock_guard lock(shared.mutex);
    shared.interactions.clear();
  }
  if (!completion) return;
  DispatchQueue::global(QualityOfService::utility)->async([completion = std::move(completion)] { completion(std::nullopt); });
}

void SavedUserActivities::save(std::string identifier) {
  auto& shared = state();
  std::lock_guard lock(shared.mutex);
  shared.activities.push_back(std::move(identifier));
}

std::vector<std::string> SavedUserActivities::saved() {
  auto& shared = state();
  std::lock_guard lock(shared.mutex);
  return shared.activities;
}

void SavedUserActivities::deleteAllSavedUserActivities(std::function<void()> completion) {
  {
    auto& shared = state();
    std::lock_guard lock(shared.mutex);
    shared.activities.clear();
  }
  if (!completion) return;
  DispatchQueue::global(QualityOfService::utility)->async([completion = std::move(completion)] { completion(); });
}

}  // namespace platform::searchindex
