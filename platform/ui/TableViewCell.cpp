#include "platform/ui/TableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace platform::ui {
namespace {

constexpr double kMargin = 16;
constexpr double kImageSize = 30;
constexpr double kAccessoryWidth = 30;

}  // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : Cell(std::move(reuseIdentifier)), style_(style) {}

std::shared_ptr<Label> TableViewCell::textLabel() {
  if (!textLabel_) textLabel_ = std::make_shared<Label>();
  keepIn(textLabel_, *contentView());
  return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
  if (style_ == TableViewCellStyle::standard) return nullptr;
  if (!detailTextLabel_) detailTextLabel_ = std::make_shared<Label>();
  keepIn(detailTextLabel_, *contentView());
  return detailTextLabel_;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
  if (!imageView_) imageView_ = std::make_shared<ImageView>();
  keepIn(imageView_, *contentView());
  return imageView_;
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = std::move(view);
  if (accessoryView_) addSubview(accessoryView_);
}

void TableViewCell::layoutSubviews() {
  Cell::layoutSubviews();
  const Rect area = bounds();
  double left = kMargin;
  if (imageView_) {
    imageView_->setFrame({left, (area.height() - kImageSize) / 2, kImageSize, kImageSize});
    left += kImageSize + kMargin;
  }
  const bool hasAccessory = accessoryView_ || accessoryType_ != TableViewCellAccessoryType::none;
  const double right = area.width() - kMargin - (hasAccessory ? kAccessoryWidth : 0);
  const double width = std::max(0.0, right - left);
  if (accessoryView_) accessoryView_->setFrame({right, 0, kAccessoryWidth, area.height()});
  const bool stacked = style_ == TableViewCellStyle::subtitle && detailTextLabel_;
  if (textLabel_) {
    textLabel_->setFrame(stacked ? Rect(left, 0, width, area.height() / 2)
                                 : Rect(left, 0, width, area.height()));
  }
  if (detailTextLabel_) {
    detailTextLabel_->setFrame(stacked ? Rect(left, area.height() / 2, width, area.height() / 2)
                                       : Rect(left + width / 2, 0, width / 2, area.height()));
  }
}

}  // namespace platform::ui
