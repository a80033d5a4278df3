/*
 * Builds a cell around a single image view, made on first request and pinned to the cell's edges;
 * the bar then puts the icon of the button's action inside it.
 */
#include "search_ui/Views/QuickActions/QuickActionCVCell.h"

#include "search_ui/Utils/ViewExtensions.h"

namespace searchkit {

namespace ui = platform::ui;

std::shared_ptr<QuickActionCVCell> QuickActionCVCell::make(ui::Rect frame) {
  auto cell = std::make_shared<QuickActionCVCell>();
  cell->setFrame(frame);
  const auto& image = cell->imageview();
  // The image view has to be in the cell before the constraints that tie the two together are
  // added.
  cell->addSubview(image);
  image->setTranslatesAutoresizingMaskIntoConstraints(false);
  addConstraintwithFormate(*cell, "H:|[v0]|", {image});
  addConstraintwithFormate(*cell, "V:|[v0]|", {image});
  return cell;
}

const std::shared_ptr<ui::ImageView>& QuickActionCVCell::imageview() {
  if (!imageview_) {
    imageview_ = std::make_shared<ui::ImageView>();
    imageview_->setBackgroundColor(ui::Color::clear());
  }
  return imageview_;
}

}  // namespace searchkit
