#pragma once

#include <memory>

#include "platform/ui/TableView.h"

namespace searchkit {

// After a section went from `oldCount` to `newCount` rows: the rows past the smaller count are
// inserted or deleted and the rows before it reloaded, in one batch without animation, on the
// main queue.
void reloadRowsInSection(const std::shared_ptr<platform::ui::TableView>& tableView, int section, int oldCount,
                         int newCount);

}  // namespace searchkit
