/*
 * Climbs the superviews to the nearest table and gives it an empty update pair; without a table
 * nothing happens.
 */
#include "search_ui/Callouts/EnclosingTable.h"

#include <memory>

#include "platform/ui/TableView.h"

namespace searchkit {

namespace ui = platform::ui;

void EnclosingTable::remeasureRowsAround(ui::View& row) {
  for (auto around = row.superview(); around; around = around->superview()) {
    const auto table = std::dynamic_pointer_cast<ui::TableView>(around);
    if (!table) continue;
    table->beginUpdates();
    table->endUpdates();
    return;
  }
}

void EnclosingTable::remeasureRowsAround(ui::View& row, bool& rerunning) {
  // The caller keeps the flag between calls, so a nested call made while the table measures
  // returns here and the recursion ends.
  if (rerunning) return;
  rerunning = true;
  remeasureRowsAround(row);
  rerunning = false;
}

}  // namespace searchkit
