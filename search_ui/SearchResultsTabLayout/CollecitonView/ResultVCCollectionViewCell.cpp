#include "search_ui/SearchResultsTabLayout/CollecitonView/ResultVCCollectionViewCell.h"

#include "search_ui/SearchResultsTabLayout/TableViewController.h"

namespace searchkit {

void ResultVCCollectionViewCell::setTableViewController(std::shared_ptr<TableViewController> table) {
  if (table == tableViewController_) return;
  if (tableViewController_) {
    // A table shown by another cell since is left there.
    if (const auto shown = tableViewController_->viewIfLoaded(); shown && shown->superview() == contentView()) {
      shown->removeFromSuperview();
    }
  }
  tableViewController_ = std::move(table);
  if (!tableViewController_) return;
  const auto shown = tableViewController_->view();
  shown->setFrame(contentView()->bounds());
  contentView()->addSubview(shown);
}

}  // namespace searchkit
