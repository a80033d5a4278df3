/*
 * Builds the row once in its constructor: the labels made by the base cell are exposed through
 * this class's own fields, and a button is added whose taps end at the delegate.
 */
#include "app/PVChangePasswordTableViewCell.h"

#include "app/ChangePasswordDelegate.h"
#include "platform/ui/Button.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kButtonWidth = 150;

}  // namespace

PVChangePasswordTableViewCell::PVChangePasswordTableViewCell() : PVActivityCell(kReuseIdentifier) {
  labelTitle = title_;
  labelSubTitle = subtitle_;
  labelDate = date_;
  // Right-aligned: the button ends kMargin short of the row's right edge and starts two line
  // heights below the top margin.
  auto button = std::make_shared<ui::Button>(
      ui::Rect{kRowWidth - kMargin - kButtonWidth, kMargin + 2 * kLineHeight, kButtonWidth, kLineHeight});
  button->setTitle("Change password");
  // The row owns the button, so it outlives every tap.
  button->addAction([this](ui::Control&) { changePassword(); }, ui::ControlEvent::touchUpInside);
  contentView()->addSubview(button);
  buttonChangePassword = button;
}

void PVChangePasswordTableViewCell::changePassword() {
  if (const auto delegate = changePasswordDelegate.lock()) delegate->changePassword();
}

}  // namespace keyvant
