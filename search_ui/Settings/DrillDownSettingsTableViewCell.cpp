/*
 * Builds a settings row from code and fills it through its setters. The nib's builder creates the
 * icon, title and choice label, which the content view holds and the cell refers to weakly. Waking
 * adds the disclosure arrow and the title's font size, while reuse clears only the choice.
 */
#include "search_ui/Settings/DrillDownSettingsTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/NibRegistry.h"
#include "search_ui/Settings/SettingsRowStyle.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

}  // namespace

DrillDownSettingsTableViewCell::DrillDownSettingsTableViewCell(std::string reuseIdentifier)
    : TableViewCell(ui::TableViewCellStyle::standard, std::move(reuseIdentifier)) {}

void DrillDownSettingsTableViewCell::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<DrillDownSettingsTableViewCell>();
    cell->setFrame({0, 0, kSettingsRowWidth, kRowHeight});
    // The 54-point icon has 3 points above and below in the 60-point row. The title ends at 8 + 22
    // = 30, and the choice starts 2 points lower, at 32.
    auto icon = std::make_shared<ui::ImageView>(ui::Rect(8, 3, 54, 54));
    auto title = KSLabel::make<KSTitleLabel>(ui::Rect(70, 8, 200, 22));
    auto choice = KSLabel::make<KSSubtitleLabel>(ui::Rect(70, 32, 200, 20));
    // Starts hidden because most rows have no choice to show; this class never reveals the label,
    // so whoever sets its text must also show it.
    choice->setHidden(true);
    cell->contentView()->addSubview(icon);
    cell->contentView()->addSubview(title);
    cell->contentView()->addSubview(choice);
    cell->settingsImageView_ = icon;
    cell->settingsNameLabel_ = title;
    cell->selectionItemLabel_ = choice;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

void DrillDownSettingsTableViewCell::setImageName(std::optional<std::string> imageName) {
  imageName_ = std::move(imageName);
  if (const auto icon = settingsImageView()) showSettingsIcon(*icon, imageName_);
}

void DrillDownSettingsTableViewCell::setName(std::optional<std::string> name) {
  name_ = std::move(name);
  // Without a value the label keeps its earlier text, although name_ is already empty.
  if (const auto label = settingsNameLabel(); label && name_) label->setText(*name_);
}

void DrillDownSettingsTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  setAccessoryType(ui::TableViewCellAccessoryType::disclosureIndicator);
  applySettingsFontSizes({{settingsNameLabel_, kTitleFontSize}});
}

void DrillDownSettingsTableViewCell::prepareForReuse() {
  TableViewCell::prepareForReuse();
  if (const auto choice = selectionItemLabel()) {
    choice->setText(std::nullopt);
    choice->setHidden(true);
  }
}

}  // namespace searchkit
