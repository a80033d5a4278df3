#pragma once

#include <memory>

#include "platform/ui/CollectionViewCell.h"

namespace searchkit {

class TableViewController;

// A page of the collection pager: the view of one tab's results table, filling the cell.
class ResultVCCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ResultVCCollectionViewCell";

  using CollectionViewCell::CollectionViewCell;

  const std::shared_ptr<TableViewController>& tableViewController() const { return tableViewController_; }
  // The table's view takes the place of the one the cell showed before.
  void setTableViewController(std::shared_ptr<TableViewController> table);

 private:
  std::shared_ptr<TableViewController> tableViewController_;
};

}  // namespace searchkit
