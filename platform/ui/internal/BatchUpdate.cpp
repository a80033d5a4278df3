/*
 * Checks a batch of inserts, deletes and reloads against the counts before and after it, and maps
 * old positions to new ones. Deletes and reloads use the numbering before the update, inserts the
 * numbering after it. validate returns the first fault as text, or nothing when the counts agree;
 * newIndexPath follows a surviving row to its new place. Both rest on shifted, which they reach
 * for sections through newSection.
 */
#include "platform/ui/internal/BatchUpdate.h"

#include <algorithm>

namespace platform::ui {
namespace {

// Where `oldIndex` lands when the indices in `removed` (old numbering) go and those in
// `inserted` (new numbering) arrive; none past `countAfter`.
std::optional<int> shifted(int oldIndex, const std::set<int>& removed, const std::set<int>& inserted,
                           int countAfter) {
  // The rank is the number of survivors before oldIndex, and the loop counts it down over the
  // places no insert took. For oldIndex 3, removed {1}, inserted {0} and five places, the rank is
  // 2, place 0 is skipped, and 1, 2, 3 count down to the answer 3. An oldIndex that is itself in
  // removed would get the next survivor's place, so callers rule that out first.
  int rank = oldIndex - static_cast<int>(std::distance(removed.begin(), removed.lower_bound(oldIndex)));
  for (int index = 0; index < countAfter; ++index) {
    if (inserted.contains(index)) continue;
    if (rank-- == 0) return index;
  }
  return std::nullopt;
}

std::string place(const IndexPath& indexPath) {
  return std::to_string(indexPath.section) + "." + std::to_string(indexPath.row);
}

int countOf(const std::vector<int>& counts, int section) {
  // With -1, the row >= count tests in validate are true for a section out of range, so its items
  // are refused without a separate check.
  return section >= 0 && section < static_cast<int>(counts.size()) ? counts[static_cast<std::size_t>(section)]
                                                                   : -1;
}

}  // namespace

std::optional<std::string> BatchUpdate::validate(const std::vector<int>& before,
                                                 const std::vector<int>& after) const {
  const int sectionsBefore = static_cast<int>(before.size());
  const int sectionsAfter = static_cast<int>(after.size());
  for (const auto* sections : {&deletedSections_, &reloadedSections_}) {
    for (int section : *sections) {
      if (section < 0 || section >= sectionsBefore) {
        return "section " + std::to_string(section) + " does not exist before the update";
      }
    }
  }
  for (int section : insertedSections_) {
    if (section < 0 || section >= sectionsAfter) {
      return "section " + std::to_string(section) + " does not exist after the update";
    }
  }
  // Reloaded sections exist both before and after, so they do not enter the sum.
  const int expectedSections =
      sectionsBefore - static_cast<int>(deletedSections_.size()) + static_cast<int>(insertedSections_.size());
  if (sectionsAfter != expectedSections) {
    return "the number of sections after the update (" + std::to_string(sectionsAfter) +
           ") must be the number before (" + std::to_string(sectionsBefore) + ") plus those inserted (" +
           std::to_string(insertedSections_.size()) + ") minus those deleted (" +
           std::to_string(deletedSections_.size()) + ")";
  }
  for (const auto* items : {&deletedItems_, &reloadedItems_}) {
    for (const auto& item : *items) {
      if (item.row < 0 || item.row >= countOf(before, item.section)) {
        return noun_ + " " + place(item) + " does not exist before the update";
      }
    }
  }
  for (const auto& item : insertedItems_) {
    if (item.row < 0 || item.row >= countOf(after, item.section)) {
      return noun_ + " " + place(item) + " does not exist after the update";
    }
  }
  for (int section = 0; section < sectionsBefore; ++section) {
    // Deleted sections have no new place, and reloaded ones are replaced whole, so their row
    // counts may change freely.
    if (deletedSections_.contains(section) || reloadedSections_.contains(section)) continue;
    // The dereference relies on the section checks above: once they pass, there are as many free
    // places as surviving sections.
    const int target = *newSection(section, sectionsAfter);
    const int deleted = static_cast<int>(rowsIn(deletedItems_, section).size());
    const int inserted = static_cast<int>(rowsIn(insertedItems_, target).size());
    const int countBefore = before[static_cast<std::size_t>(section)];
    const int countAfter = after[static_cast<std::size_t>(target)];
    // With 5 before, 2 deleted and 1 inserted, only 4 passes. The message names the section by its
    // new number.
    if (countAfter != countBefore - deleted + inserted) {
      return "the number of " + noun_ + "s in section " + std::to_string(target) + " after the update (" +
             std::to_string(countAfter) + ") must be the number before (" + std::to_string(countBefore) +
             ") plus those inserted (" + std::to_string(inserted) + ") minus those deleted (" +
             std::to_string(deleted) + ")";
    }
  }
  return std::nullopt;
}

std::optional<IndexPath> BatchUpdate::newIndexPath(const IndexPath& old, const std::vector<int>& before,
                                                   const std::vector<int>& after) const {
  if (old.section < 0 || old.section >= static_cast<int>(before.size())) return std::nullopt;
  if (deletedSections_.contains(old.section) || reloadedSections_.contains(old.section)) return std::nullopt;
  // A reloaded row has no new place of its own, yet it does not shift its neighbours: only
  // deletedItems_ is taken away below.
  if (deletedItems_.contains(old) || reloadedItems_.contains(old)) return std::nullopt;
  auto section = newSection(old.section, static_cast<int>(after.size()));
  if (!section) return std::nullopt;
  // Deleted rows are looked up by the old section number, inserted rows by the new one, which may
  // differ when sections move.
  auto row = shifted(old.row, rowsIn(deletedItems_, old.section), rowsIn(insertedItems_, *section),
                     after[static_cast<std::size_t>(*section)]);
  if (!row) return std::nullopt;
  return IndexPath{*section, *row};
}

std::optional<int> BatchUpdate::newSection(int oldSection, int sectionsAfter) const {
  return shifted(oldSection, deletedSections_, insertedSections_, sectionsAfter);
}

std::set<int> BatchUpdate::rowsIn(const std::set<IndexPath>& items, int section) const {
  std::set<int> rows;
  for (const auto& item : items) {
    if (item.section == section) rows.insert(item.row);
  }
  return rows;
}

}  // namespace platform::ui
