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
  // Adds the table's view over the cell, pinned to its edges; no table adds nothing.
  void setTableViewController(std::shared_ptr<TableViewController> table);

  // Takes out every view the cell holds, so that a reused cell shows only the table it is given next.
  void prepareForReuse() override;

 private:
  std::shared_ptr<TableViewController> tableViewController_;
};

}  // namespace searchkit
