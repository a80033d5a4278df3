/*
 * Turns a switch entry such as "tracking_on" into a titled row and reports the user's flips. make
 * builds the cell with its subviews; the owner then sets a theme and an entry, and
 * setPermissionData fills in the title and switch and applies the theme. A flip runs
 * statusUpdated, which passes it to the delegate.
 */
#include "KAnalytics/iOS/KAPIIMTableViewCell.h"

#include "KAnalytics/Theme/KASettingsTheme.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/iOS/KAPIIMTableViewCellDelegate.h"
#include "platform/ui/AffineTransform.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"

namespace kanalytics {
namespace {

// Entries are matched by prefix. Whatever is neither tracking nor a crash report, such as
// "personalized_off", gets the last title.
const char* rowTitleKey(const std::string& entry) {
  if (entry.starts_with("tracking")) return "kanalytics.analytics.tracking.cell.title";
  if (entry.starts_with("sendcrash")) return "kanalytics.analytics.crashreport.cell.title";
  return "kanalytics.analytics.anonymouse.cell.title";
}

}  // namespace

// loadContent asks the cell for a shared pointer to itself, so it runs after make_shared has
// finished and not in a constructor. Without it the label and switch stay null and
// setPermissionData would dereference them.
std::shared_ptr<KAPIIMTableViewCell> KAPIIMTableViewCell::make() {
  auto cell = std::make_shared<KAPIIMTableViewCell>();
  cell->loadContent();
  return cell;
}

void KAPIIMTableViewCell::loadContent() {
  titleLabel_ = std::make_shared<platform::ui::Label>(platform::ui::Rect{16, 0, 250, 44});
  titleLabel_->setNumberOfLines(0);
  status_switch_ = std::make_shared<platform::ui::Switch>();
  status_switch_->setFrame({300, 6, 51, 31});
  // Each row's switch by one name: a person picks the row by its title.
  status_switch_->setAccessibilityIdentifier("status_switch");
  // The cell owns the switch, so an action that held the cell strongly could keep both alive for
  // good.
  const std::weak_ptr<KAPIIMTableViewCell> weak = std::static_pointer_cast<KAPIIMTableViewCell>(sharedAs<View>());
  status_switch_->addAction(
      [weak](platform::ui::Control&) {
        if (const auto self = weak.lock()) self->statusUpdated();
      },
      platform::ui::ControlEvent::valueChanged);
  contentView()->addSubview(titleLabel_);
  contentView()->addSubview(status_switch_);
}

void KAPIIMTableViewCell::setPermissionData(const std::string& entry) {
  permissionData_ = entry;
  titleLabel_->setText(KABundle::getInstance().localizedString(rowTitleKey(entry)));
  status_switch_->setOn(entry.ends_with("on"));
  applyTheme();
}

// Values the theme does not answer leave the views as they are. The order matters for the font:
// one found by name is set first, and cellTextFont, set last, wins over it.
void KAPIIMTableViewCell::applyTheme() {
  const auto& theme = settingsTheme_;
  if (!theme) return;
  if (const auto name = answeredValue(theme->fontName())) {
    if (const auto font = platform::ui::Font::named(*name, kFontNameSize)) titleLabel_->setFont(*font);
  }
  if (const auto color = answeredValue(theme->cellTextColor())) titleLabel_->setTextColor(*color);
  if (const auto color = answeredValue(theme->switchOffTintColor())) status_switch_->setBackgroundColor(*color);
  if (const auto color = answeredValue(theme->switchOnTintColor())) status_switch_->setOnTintColor(*color);
  if (const auto color = answeredValue(theme->switchThumbTintColor())) status_switch_->setThumbTintColor(*color);
  if (const auto color = answeredValue(theme->switchTintColor())) status_switch_->setTintColor(*color);
  if (const auto scale = theme->switchScale()) {
    status_switch_->setTransform(platform::ui::AffineTransform::scale(*scale, *scale));
  }
  if (const auto color = answeredValue(theme->cellBGColor())) setBackgroundColor(*color);
  if (const auto font = answeredValue(theme->cellTextFont())) titleLabel_->setFont(*font);
}

// The entry handed on is the one last set, not updated by the flip: a row given "tracking_on" and
// switched off reports false with "tracking_on". Take the kind from the entry and the state from
// the flag.
void KAPIIMTableViewCell::statusUpdated() {
  if (const auto delegate = tcdelegate_.lock()) delegate->didChangeStatus(status_switch_->isOn(), permissionData_);
}

}  // namespace kanalytics
