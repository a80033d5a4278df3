#include "search_ui/SearchResultsTabLayout/CollecitonView/ResultVCCollectionViewCell.h"

#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Utils/ViewExtensions.h"

namespace searchkit {

void ResultVCCollectionViewCell::setTableViewController(std::shared_ptr<TableViewController> table) {
  tableViewController_ = std::move(table);
  if (!tableViewController_) return;
  const auto shown = tableViewController_->view();
  shown->setFrame(platform::ui::Rect(0, 0, frame().width(), frame().height()));
  addSubview(shown);
  addConstraintwithFormate(*this, "V:|[v0]|", {shown});
  addConstraintwithFormate(*this, "H:|[v0]|", {shown});
}

void ResultVCCollectionViewCell::prepareForReuse() {
  CollectionViewCell::prepareForReuse();
  // Copies: each removal changes the list. The pins go with the views they held, as a view that
  // leaves takes its constraints along.
  const auto held = subviews();
  for (const auto& view : held) view->removeFromSuperview();
  const auto pins = constraints();
  for (const auto& pin : pins) removeConstraint(pin);
}

}  // namespace searchkit
