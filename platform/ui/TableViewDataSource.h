#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCellEditingStyle.h"

namespace platform::ui {

class TableView;
class TableViewCell;

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;

  virtual int numberOfSections(TableView&) { return 1; }
  virtual int numberOfRows(TableView&, int section) = 0;
  // Usually a cell dequeued from the table.
  virtual std::shared_ptr<TableViewCell> cellForRow(TableView&, const IndexPath& indexPath) = 0;
  virtual std::optional<std::string> titleForHeader(TableView&, int /*section*/) { return std::nullopt; }
  virtual std::optional<std::string> titleForFooter(TableView&, int /*section*/) { return std::nullopt; }

  // Rows show an editing control in edit mode, and delete with a swipe, only where the data
  // source lets them; a data source that commits edits says which rows.
  virtual bool canEditRow(TableView&, const IndexPath&) { return false; }
  // Rows show a reorder control in edit mode only where the data source lets them move.
  virtual bool canMoveRow(TableView&, const IndexPath&) { return false; }
  // A person confirmed the style's change of the row: the data source changes its data, then the table.
  virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) {}
  // A person dragged the row from `source` to `destination`: the data source moves its item.
  virtual void moveRow(TableView&, const IndexPath& /*source*/, const IndexPath& /*destination*/) {}
};

}  // namespace platform::ui
