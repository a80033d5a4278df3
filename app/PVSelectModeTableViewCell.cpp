#include "app/PVSelectModeTableViewCell.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kWidth = 390;
constexpr double kHeaderHeight = 78;
constexpr double kIconSize = 40;
constexpr double kMargin = 20;
constexpr double kAnimationHeight = 190;

}  // namespace

PVSelectModeTableViewCell::PVSelectModeTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::standard, kReuseIdentifier) {
  const auto content = contentView();
  auto image = std::make_shared<ui::ImageView>(ui::Rect{kMargin, (kHeaderHeight - kIconSize) / 2, kIconSize, kIconSize});
  auto title = std::make_shared<ui::Label>(
      ui::Rect{2 * kMargin + kIconSize, 0, kWidth - 4 * kMargin - 2 * kIconSize, kHeaderHeight});
  auto tick = std::make_shared<ui::ImageView>(ui::Image::named("select_icon"));
  tick->setFrame({kWidth - kMargin - kIconSize, (kHeaderHeight - kIconSize) / 2, kIconSize, kIconSize});
  tick->setHidden(true);
  auto animation = std::make_shared<ui::View>(ui::Rect{kMargin, kHeaderHeight, kWidth - 2 * kMargin, kAnimationHeight});
  for (const auto& view : {std::static_pointer_cast<ui::View>(animation), std::static_pointer_cast<ui::View>(image),
                           std::static_pointer_cast<ui::View>(title), std::static_pointer_cast<ui::View>(tick)}) {
    content->addSubview(view);
  }
  viewAnimation = animation;
  viewImage = image;
  viewTitle = title;
  imageTick = tick;
}

}  // namespace keyvant
