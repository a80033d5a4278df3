/*
 * Finds what a tap on a search entry opens, by exact title. Indexed items come first; the app's
 * current activity is looked at only when no item matches.
 */
#include "deviceshell/PhoneSearch.h"

#include "platform/foundation/UserActivity.h"
#include "platform/searchindex/SearchableIndex.h"

namespace deviceshell {

std::shared_ptr<platform::UserActivity> PhoneSearch::entryTitled(const std::string& title) {
  using platform::searchindex::SearchableIndex;
  using platform::searchindex::SearchableItem;
  const auto items = SearchableIndex::defaultSearchableIndex().items();
  // Points into `items`, which therefore has to outlive it.
  const SearchableItem* newest = nullptr;
  for (const auto& item : items) {
    if (item.attributeSet.title != title) continue;
    // Of items made at one moment, the one indexed last.
    if (!newest || item.attributeSet.contentCreationDate.value_or(0) >=
                       newest->attributeSet.contentCreationDate.value_or(0)) {
      newest = &item;
    }
  }
  if (newest) {
    auto opened = std::make_shared<platform::UserActivity>(SearchableIndex::kSearchableItemActionType);
    opened->userInfo[SearchableIndex::kSearchableItemActivityIdentifier] =
        platform::PropertyValue(newest->uniqueIdentifier);
    return opened;
  }
  auto offered = platform::UserActivity::current();
  if (offered && offered->isEligibleForSearch && offered->title == title) return offered;
  return nullptr;
}

}  // namespace deviceshell
