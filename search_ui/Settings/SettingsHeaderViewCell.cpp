/*
 * Builds the settings section header in code and registers that builder under the nib name, so
 * that whoever loads the nib gets a header with its label already in place.
 */
#include "search_ui/Settings/SettingsHeaderViewCell.h"

#include "platform/ui/NibRegistry.h"
#include "search_ui/Settings/SettingsRowStyle.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

}  // namespace

SettingsHeaderViewCell::SettingsHeaderViewCell(std::string reuseIdentifier)
    : TableViewHeaderFooterView(std::move(reuseIdentifier)) {}

void SettingsHeaderViewCell::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto header = std::make_shared<SettingsHeaderViewCell>();
    header->setFrame({0, 0, kSettingsRowWidth, kHeight});
    // 16 points stay free on both sides: 375 - 32 leaves a label 343 wide.
    auto label = KSLabel::make<KSHeaderLabel>(ui::Rect(16, 10, kSettingsRowWidth - 32, 20));
    header->contentView()->addSubview(label);
    header->headerName_ = label;
    return std::vector<std::shared_ptr<ui::View>>{header};
  });
}

}  // namespace searchkit
