/*
 * Builds one row of the settings lists, an icon left of a title, and hands out reused rows before
 * making new ones. A list takes a row from dequeue, fills it through the weak outlets and then
 * calls roundAsCard with the row's place in its section.
 */
#include "app/PVSettingsTableViewCell.h"

#include "app/UIViewExtension.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TableView.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kSettingsCellWidth = 350;
constexpr double kSettingsCellHeight = 70;
constexpr double kSettingsCellIconSize = 30;
constexpr double kSettingsCellMargin = 20;
constexpr double kSettingsCardRadius = 20;

}  // namespace

std::shared_ptr<PVSettingsTableViewCell> PVSettingsTableViewCell::dequeue(ui::TableView& table) {
  // The cast gives null for an empty queue and for a cell of another type alike; both end in a new
  // row.
  auto cell = std::dynamic_pointer_cast<PVSettingsTableViewCell>(table.dequeueReusableCell(kReuseIdentifier));
  return cell ? cell : std::make_shared<PVSettingsTableViewCell>();
}

PVSettingsTableViewCell::PVSettingsTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::standard, kReuseIdentifier) {
  const auto content = contentView();
  auto icon = std::make_shared<ui::ImageView>();
  icon->setFrame({kSettingsCellMargin, (kSettingsCellHeight - kSettingsCellIconSize) / 2, kSettingsCellIconSize,
                  kSettingsCellIconSize});
  icon->layer().cornerRadius = 3;
  // The title starts at 2 * 20 + 30 = 70 and is 350 - 70 - 20 = 260 wide.
  const double titleLeft = 2 * kSettingsCellMargin + kSettingsCellIconSize;
  auto title = std::make_shared<ui::Label>(
      ui::Rect{titleLeft, 0, kSettingsCellWidth - titleLeft - kSettingsCellMargin, kSettingsCellHeight});
  content->addSubview(icon);
  content->addSubview(title);
  imageIcon = icon;
  titleLabel = title;
}

void PVSettingsTableViewCell::roundAsCard(int row, int rowsInSection) {
  unsigned corners = 0;
  if (rowsInSection == 1) {
    corners = RectCorner::allCorners;
  } else if (row == 0) {
    corners = RectCorner::topLeft | RectCorner::topRight;
  } else if (row == rowsInSection - 1) {
    corners = RectCorner::bottomLeft | RectCorner::bottomRight;
  }
  // A middle row makes the call too, with no corners and radius 0, because a reused row may have
  // been an end row before.
  UIViewExtension::roundCorners(*contentView(), corners, corners ? kSettingsCardRadius : 0);
}

}  // namespace keyvant
