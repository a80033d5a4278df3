/*
 * Brings a table section in line with a changed row count. The index paths are worked out at the
 * call, and the batch that uses them is then handed to the main queue.
 */
#include "search_ui/Utils/TableViewExtensions.h"

#include <algorithm>
#include <vector>

#include "search_ui/Utils/DispatchHelpers.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

std::vector<ui::IndexPath> rows(int section, int from, int to) {
  std::vector<ui::IndexPath> paths;
  for (int row = from; row < to; ++row) paths.push_back({section, row});
  return paths;
}

}  // namespace

void reloadRowsInSection(const std::shared_ptr<ui::TableView>& tableView, int section, int oldCount, int newCount) {
  // Going from 3 to 5 rows keeps 3, inserts rows 3 and 4 and reloads 0 to 2; from 5 to 3 deletes
  // rows 3 and 4 instead.
  const int kept = std::min(oldCount, newCount);
  const auto changed = rows(section, kept, std::max(oldCount, newCount));
  const auto reloaded = rows(section, 0, kept);
  performUIUpdatesOnMain([weakTable = std::weak_ptr<ui::TableView>(tableView), changed, reloaded, oldCount,
                          newCount] {
    // The table is held weakly, so one that has gone before the block runs is skipped.
    const auto table = weakTable.lock();
    if (!table) return;
    table->performBatchUpdates([&] {
      if (newCount > oldCount) table->insertRows(changed, ui::TableViewRowAnimation::none);
      if (newCount < oldCount) table->deleteRows(changed, ui::TableViewRowAnimation::none);
      table->reloadRows(reloaded, ui::TableViewRowAnimation::none);
    });
  });
}

}  // namespace searchkit
