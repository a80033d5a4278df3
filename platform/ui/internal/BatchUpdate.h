#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"

namespace platform::ui {

// The inserts, deletes and reloads of one update of a list, with the platform's consistency
// check. Deleted and reloaded places are counted before the update, inserted ones after it.
class BatchUpdate {
 public:
  // `itemNoun` names one item in messages: "row" or "item".
  explicit BatchUpdate(std::string itemNoun) : noun_(std::move(itemNoun)) {}

  void insertSections(const std::vector<int>& sections) {
    insertedSections_.insert(sections.begin(), sections.end());
  }
  void deleteSections(const std::vector<int>& sections) {
    deletedSections_.insert(sections.begin(), sections.end());
  }
  void reloadSections(const std::vector<int>& sections) {
    reloadedSections_.insert(sections.begin(), sections.end());
  }
  void insertItems(const std::vector<IndexPath>& items) { insertedItems_.insert(items.begin(), items.end()); }
  void deleteItems(const std::vector<IndexPath>& items) { deletedItems_.insert(items.begin(), items.end()); }
  void reloadItems(const std::vector<IndexPath>& items) { reloadedItems_.insert(items.begin(), items.end()); }

  // Why the update does not take the counts `before` to the counts `after` (items per
  // section); none when it does.
  std::optional<std::string> validate(const std::vector<int>& before, const std::vector<int>& after) const;
  // Where an item before a valid update is after it; none when it was deleted or reloaded.
  std::optional<IndexPath> newIndexPath(const IndexPath& old, const std::vector<int>& before,
                                        const std::vector<int>& after) const;

 private:
  std::optional<int> newSection(int oldSection, int sectionsAfter) const;
  std::set<int> rowsIn(const std::set<IndexPath>& items, int section) const;

  std::string noun_;
  std::set<int> insertedSections_, deletedSections_, reloadedSections_;
  std::set<IndexPath> insertedItems_, deletedItems_, reloadedItems_;
};

}  // namespace platform::ui
