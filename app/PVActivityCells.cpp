/*
 * Defines the rows of the activity list on a shared base that creates three stacked labels and
 * writes their text. Each concrete row passes its own reuse identifier to the base and republishes
 * the base's labels under public names. The password row also adds a button, whose tap goes
 * through changePassword() to a weakly held delegate.
 */
#include "app/PVActivityCells.h"

#include "app/ChangePasswordDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kActivityRowWidth = 390;
constexpr double kActivityMargin = 10;
constexpr double kActivityLineHeight = 20;
constexpr double kActivityButtonWidth = 150;

std::shared_ptr<ui::Label> activityLine(ui::View& content, int line) {
  auto label = std::make_shared<ui::Label>(
      ui::Rect{kActivityMargin, kActivityMargin + line * kActivityLineHeight, kActivityRowWidth - 2 * kActivityMargin,
               kActivityLineHeight});
  content.addSubview(label);
  return label;
}

void setOrClear(const std::weak_ptr<ui::Label>& label, const std::optional<std::string>& text) {
  if (const auto shown = label.lock()) shown->setText(text.value_or(""));
}

}  // namespace

PVActivityCell::PVActivityCell(const char* reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::standard, reuseIdentifier) {
  const auto content = contentView();
  title_ = activityLine(*content, 0);
  subtitle_ = activityLine(*content, 1);
  date_ = activityLine(*content, 2);
}

void PVActivityCell::show(const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
                          const std::optional<std::string>& date) {
  setOrClear(title_, title);
  setOrClear(subtitle_, subtitle);
  setOrClear(date_, date);
}

PVNewSigninTableViewCell::PVNewSigninTableViewCell() : PVActivityCell(kReuseIdentifier) {
  // These point at the same labels as the base's fields, so text set through show() is what a
  // reader of the public names sees.
  labelTitle = title_;
  labelSubtitle = subtitle_;
  labelDate = date_;
}

PVChangePasswordTableViewCell::PVChangePasswordTableViewCell() : PVActivityCell(kReuseIdentifier) {
  labelTitle = title_;
  labelSubTitle = subtitle_;
  labelDate = date_;
  // Right-aligned on the date's line: x = 390 - 10 - 150 = 230 and y = 10 + 2 * 20 = 50.
  auto button = std::make_shared<ui::Button>(
      ui::Rect{kActivityRowWidth - kActivityMargin - kActivityButtonWidth, kActivityMargin + 2 * kActivityLineHeight,
               kActivityButtonWidth, kActivityLineHeight});
  button->setTitle("Change password");
  // The row owns the button, so it outlives every tap.
  button->addAction([this](ui::Control&) { changePassword(); }, ui::ControlEvent::touchUpInside);
  contentView()->addSubview(button);
  buttonChangePassword = button;
}

void PVChangePasswordTableViewCell::changePassword() {
  // Locking keeps the delegate alive for the length of the call, even if its last other owner lets
  // go meanwhile.
  if (const auto delegate = changePasswordDelegate.lock()) delegate->changePassword();
}

PVBasicTableViewCell::PVBasicTableViewCell() : PVActivityCell(kReuseIdentifier) {
  labelDate = date_;
  labelTitle = title_;
  labelSubtitle = subtitle_;
}

}  // namespace keyvant
