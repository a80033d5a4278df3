#pragma once

#include <vector>

#include "platform/ui/IndexPath.h"

namespace platform::ui {

class TableView;

// Hears of rows before they come into view, so that their data can be on its way: the rows of the
// screen beyond the visible one in the direction the table scrolls, each told once while the
// table's counts stay as they are.
class TableViewDataSourcePrefetching {
 public:
  virtual ~TableViewDataSourcePrefetching() = default;

  // In ascending order; none of them visible yet.
  virtual void prefetchRows(TableView& tableView, const std::vector<IndexPath>& indexPaths) = 0;
};

}  // namespace platform::ui
