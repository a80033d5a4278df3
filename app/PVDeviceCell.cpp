/*
 * Lays out a device row by hand: an icon on the left, four lines of text in the middle and the
 * mark of this phone on the right. The constructor builds and places the views once, hands them to
 * the content view and keeps only weak pointers to them. It sets no text; the table's data source
 * does that through those pointers whenever it fills a row.
 */
#include "app/PVDeviceCell.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kDeviceRowWidth = 350;
constexpr double kDeviceIconSize = 40;
constexpr double kDeviceMargin = 12;
constexpr double kDeviceLineHeight = 20;

}  // namespace

PVDeviceCell::PVDeviceCell() : ui::TableViewCell(ui::TableViewCellStyle::standard, kReuseIdentifier) {
  const auto content = contentView();
  content->setFrame({0, 0, kDeviceRowWidth, kRowHeight});
  const double textX = 2 * kDeviceMargin + kDeviceIconSize;
  // With the constants above, text starts at 2 * 12 + 40 = 64 and is 350 - 64 - 12 - 40 = 234
  // wide, so it ends at 298, exactly where the right-hand mark begins.
  const double textWidth = kDeviceRowWidth - textX - kDeviceMargin - kDeviceIconSize;
  auto icon = std::make_shared<ui::ImageView>(ui::Image::named("device_icon"));
  icon->setFrame({kDeviceMargin, kDeviceMargin, kDeviceIconSize, kDeviceIconSize});
  auto name = std::make_shared<ui::Label>(ui::Rect{textX, kDeviceMargin / 2, textWidth, kDeviceLineHeight});
  auto model = std::make_shared<ui::Label>(ui::Rect{textX, kDeviceMargin / 2 + kDeviceLineHeight, textWidth, kDeviceLineHeight});
  auto created =
      std::make_shared<ui::Label>(ui::Rect{textX, kDeviceMargin / 2 + 2 * kDeviceLineHeight, textWidth, kDeviceLineHeight});
  auto recovery =
      std::make_shared<ui::Label>(ui::Rect{textX, kDeviceMargin / 2 + 3 * kDeviceLineHeight, textWidth, kDeviceLineHeight});
  auto current = std::make_shared<ui::ImageView>(ui::Image::named("current_device"));
  current->setFrame({kDeviceRowWidth - kDeviceMargin - kDeviceIconSize, kDeviceMargin, kDeviceIconSize, kDeviceIconSize});
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{icon, name, model, created, recovery, current}) {
    content->addSubview(view);
  }
  labelDeviceName = name;
  labelDeviceModel = model;
  imageDeviceIcon = icon;
  imageCurrentDevice = current;
  labelSecondary = recovery;
  labelCreatedTime = created;
}

}  // namespace keyvant
