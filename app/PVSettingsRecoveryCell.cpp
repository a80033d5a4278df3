/*
 * Lays out a row with a title and a description on the left and a button on the right; texts and
 * action are left to whoever uses the cell.
 */
#include "app/PVSettingsRecoveryCell.h"

#include "app/RoundedButton.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kRecoveryCellMargin = 20;
constexpr double kRecoveryCellTextWidth = 240;

}  // namespace

PVSettingsRecoveryCell::PVSettingsRecoveryCell()
    : ui::TableViewCell(ui::TableViewCellStyle::standard, kReuseIdentifier) {
  const auto content = contentView();
  auto title = std::make_shared<ui::Label>(ui::Rect{kRecoveryCellMargin, 8, kRecoveryCellTextWidth, 24});
  auto subtitle = std::make_shared<ui::Label>(ui::Rect{kRecoveryCellMargin, 32, kRecoveryCellTextWidth, 40});
  // Zero lifts the line limit, so the description wraps within its frame.
  subtitle->setNumberOfLines(0);
  auto action = std::make_shared<RoundedButton>();
  // Starts at 20 + 240 + 10 = 270, ten points clear of the texts.
  action->setFrame({kRecoveryCellMargin + kRecoveryCellTextWidth + 10, 20, 90, 30});
  content->addSubview(title);
  content->addSubview(subtitle);
  content->addSubview(action);
  titleLabel = title;
  subTitleLabel = subtitle;
  buttonAction = action;
}

}  // namespace keyvant
