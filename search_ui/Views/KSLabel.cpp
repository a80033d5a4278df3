/*
 * Gives labels their theme look and runs the copy menu. A long press leads to showMenu, which
 * highlights the text, starts watching for the menu to hide and opens it; the menu's choice comes
 * back through performAction to copy. When the menu hides, didHideMenuController puts the plain
 * text back and ends the watch. The copy switch is read at each press and each query, so a change
 * applies to labels that already exist.
 */
#include "search_ui/Views/KSLabel.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/Pasteboard.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/LabelExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kCopyPressDuration = 0.3;

using ColorGetter = ui::Color (Theme::*)() const;
using FontGetter = ui::Font (Theme::*)() const;

// Takes pointers to the theme's getters, so the styled kinds at the end differ only in the pair
// they pass.
void style(ui::Label& label, ColorGetter color, FontGetter font) {
  const auto theme = ThemeService::sharedInstance().theme();
  label.setTextColor(((*theme).*color)());
  customFontScaleFactor(label, ((*theme).*font)());
}

bool isTextCopyEnabled() { return KeloSearchKit::sharedInstance()->isTextCopyEnabled(); }

}  // namespace

void KSLabel::awakeFromNib() {
  Label::awakeFromNib();
  setupLabel();
}

void KSLabel::enableTextCopy() {
  setUserInteractionEnabled(true);
  auto press = std::make_shared<ui::LongPressGestureRecognizer>();
  press->setMinimumPressDuration(kCopyPressDuration);
  // The label keeps the recogniser, so a strong capture here would form a cycle and neither would
  // be freed.
  press->addTarget([weak = std::weak_ptr(sharedAs<KSLabel>())](ui::GestureRecognizer&) {
    if (const auto self = weak.lock()) self->showMenu();
  });
  addGestureRecognizer(press);
}

bool KSLabel::canPerformAction(const std::string& action) const {
  if (action == kCopyAction) return isTextCopyEnabled();
  return action == kHandleTestMenuItemAction;
}

void KSLabel::performAction(const std::string& action) {
  if (action == kCopyAction) copy();
}

void KSLabel::showMenu() {
  if (!isTextCopyEnabled()) return;
  ui::TextAttributes highlight;
  highlight.backgroundColor = ColorConstants::ResultVC::ResultCell::ResultHighlightColor();
  setAttributedText(ui::AttributedString(text().value_or(""), highlight));
  // Added before the visibility check below, so a press while the menu is up stores one more
  // observation. didHideMenuController ends them all together.
  menuObservations_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
      ui::MenuController::kDidHideMenuNotification, nullptr,
      [weak = std::weak_ptr(sharedAs<KSLabel>())](const platform::Notification&) {
        if (const auto self = weak.lock()) self->didHideMenuController();
      }));
  becomeFirstResponder();
  auto& menu = ui::MenuController::shared();
  if (menu.isMenuVisible()) return;
  menu.setTargetRect(bounds(), sharedAs<KSLabel>());
  menu.setMenuVisible(true, true);
}

void KSLabel::copy() {
  const auto shown = text();
  // Without text the pasteboard keeps what it had.
  if (!shown || shown->empty()) return;
  ui::Pasteboard::general().setString(*shown);
  ui::MenuController::shared().setMenuVisible(false, true);
}

void KSLabel::didHideMenuController() {
  // Read first, since clearing the attributed text may take the text with it.
  const auto plain = text();
  setAttributedText(std::nullopt);
  setText(plain);
  // Ending the observations from inside the post keeps the later ones of this label silent.
  for (auto& observation : menuObservations_) observation.invalidate();
  menuObservations_.clear();
}

void KSTitleLabel::setupLabel() { style(*this, &Theme::titleColor, &Theme::titleFont); }
void KSSubtitleLabel::setupLabel() { style(*this, &Theme::subTitleColor, &Theme::subTitleFont); }
void KSLargeSubtitleLabel::setupLabel() { style(*this, &Theme::largeSubTitleColor, &Theme::largeSubTitleFont); }
void KSHeaderLabel::setupLabel() { style(*this, &Theme::headerTitleColor, &Theme::headerTitleFont); }

}  // namespace searchkit
