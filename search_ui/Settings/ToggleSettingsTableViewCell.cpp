/*
 * Builds the switch row in code, registers it as a nib and carries values between the screen and
 * the row's controls. The screen pushes a name and a state in through the setters; a change of the
 * switch travels back through switchValueChanged to the delegate. The content view owns the
 * controls, while the row keeps weak pointers to them.
 */
#include "search_ui/Settings/ToggleSettingsTableViewCell.h"

#include "platform/ui/NibRegistry.h"
#include "platform/ui/Switch.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Settings/SettingsRowStyle.h"
#include "search_ui/Settings/ToggleSettingsTableViewCellDelegate.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

}  // namespace

ToggleSettingsTableViewCell::ToggleSettingsTableViewCell(std::string reuseIdentifier)
    : TableViewCell(ui::TableViewCellStyle::standard, std::move(reuseIdentifier)) {}

void ToggleSettingsTableViewCell::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<ToggleSettingsTableViewCell>();
    cell->setFrame({0, 0, kSettingsRowWidth, kRowHeight});
    auto title = KSLabel::make<KSTitleLabel>(ui::Rect(16, 8, 280, 36));
    title->setNumberOfLines(0);
    auto hint = KSLabel::make<KSSubtitleLabel>(ui::Rect(16, 46, 280, 18));
    // The right edge is 308 + 51 = 359, which leaves 16 points in a row 375 wide.
    auto toggle = std::make_shared<ui::Switch>(ui::Rect(308, 20, 51, 31));
    toggle->addAction(
        [weak = std::weak_ptr(cell)](ui::Control& sender) {
          // The row owns the switch and the switch owns this action, so a strong capture would
          // keep the row alive for good.
          if (const auto self = weak.lock()) self->switchValueChanged(sender);
        },
        ui::ControlEvent::valueChanged);
    cell->contentView()->addSubview(title);
    cell->contentView()->addSubview(hint);
    cell->contentView()->addSubview(toggle);
    cell->settingsNameLabel_ = title;
    cell->hintLabel_ = hint;
    cell->settingsSwitch_ = toggle;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

void ToggleSettingsTableViewCell::setSwitchedOn(std::optional<bool> on) {
  // Only this setter writes switchedOn_. When a person flips the switch the stored value stays as
  // it was, so the new state has to be read from the switch itself.
  switchedOn_ = on;
  const auto toggle = settingsSwitch();
  if (!on || !toggle) return;
  toggle->setOnTintColor(ColorConstants::Components::buttonTintColor::tintColor());
  toggle->setOn(*on);
}

void ToggleSettingsTableViewCell::setName(std::optional<std::string> name) {
  name_ = std::move(name);
  if (const auto label = settingsNameLabel(); label && name_) label->setText(*name_);
}

void ToggleSettingsTableViewCell::switchValueChanged(ui::Control& /*sender*/) {
  if (const auto listener = delegate()) listener->valueChanged(*this);
}

void ToggleSettingsTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  applySettingsFontSizes({{settingsNameLabel_, kTitleFontSize}, {hintLabel_, kHintFontSize}});
}

}  // namespace searchkit
