/*
 * Builds a grid cell from three layers in its content view and places two of them at every layout
 * pass. Cells come from make(), since layoutSubviews() uses the shade and tick that only make()
 * creates.
 */
#include "KAnalytics/BugSquashKit/Picker/KAImagePickerCell.h"

#include "KAnalytics/common/KABundle.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace kanalytics {
namespace {

constexpr const char* kTickImage = "picker_tick";
constexpr double kTickSide = 24;
constexpr double kTickInset = 4;

std::shared_ptr<const platform::ui::Image> tickImage() {
  const auto bundle = KABundle::getBugSquashBundle();
  return bundle ? platform::ui::Image::named(kTickImage, *bundle) : nullptr;
}

}  // namespace

std::shared_ptr<KAImagePickerCell> KAImagePickerCell::make() {
  auto cell = std::make_shared<KAImagePickerCell>();
  auto content = cell->contentView();
  auto image = std::make_shared<platform::ui::ImageView>();
  // Added first, so the shade and then the tick lie over the photo. The content view keeps it
  // alive; the cell holds only a weak reference.
  content->addSubview(image);
  cell->imageView_ = image;
  cell->viewGreen_ = std::make_shared<platform::ui::View>();
  content->addSubview(cell->viewGreen_);
  cell->imgCheck_ = std::make_shared<platform::ui::ImageView>(platform::ui::Rect{0, 0, kTickSide, kTickSide});
  cell->imgCheck_->setImage(tickImage());
  content->addSubview(cell->imgCheck_);
  return cell;
}

void KAImagePickerCell::layoutSubviews() {
  CollectionViewCell::layoutSubviews();
  const auto bounds = contentView()->bounds();
  viewGreen_->setFrame(bounds);
  // In a cell 100 points wide the tick starts at x = 100 - 24 - 4 = 72.
  imgCheck_->setFrame({bounds.width() - kTickSide - kTickInset, kTickInset, kTickSide, kTickSide});
}

}  // namespace kanalytics
