#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/IndexPath.h"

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
};

}  // namespace platform::ui
