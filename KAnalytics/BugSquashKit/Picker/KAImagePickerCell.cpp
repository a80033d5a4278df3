#include "KAnalytics/BugSquashKit/Picker/KAImagePickerCell.h"

#include "platform/ui/ImageView.h"

namespace kanalytics {

std::shared_ptr<KAImagePickerCell> KAImagePickerCell::make() {
  auto cell = std::make_shared<KAImagePickerCell>();
  auto content = cell->contentView();
  auto image = std::make_shared<platform::ui::ImageView>();
  content->addSubview(image);
  cell->imageView_ = image;
  cell->viewGreen_ = std::make_shared<platform::ui::View>();
  content->addSubview(cell->viewGreen_);
  cell->imgCheck_ = std::make_shared<platform::ui::ImageView>(platform::ui::Rect{0, 0, 24, 24});
  content->addSubview(cell->imgCheck_);
  return cell;
}

}  // namespace kanalytics
