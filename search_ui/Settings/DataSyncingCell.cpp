/*
 * Builds the manual download row in code and switches its spinner on and off. The content view
 * owns the four subviews and the cell refers to them weakly, so every use locks the reference and
 * checks it first. Starting acts at once on the calling thread, stopping goes through the main
 * queue, and reuse hides the spinner directly; the last two share hideActivityIndicator.
 */
#include "search_ui/Settings/DataSyncingCell.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NibRegistry.h"
#include "search_ui/Settings/SettingsRowStyle.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

}  // namespace

DataSyncingCell::DataSyncingCell(std::string reuseIdentifier)
    : TableViewCell(ui::TableViewCellStyle::standard, std::move(reuseIdentifier)) {}

void DataSyncingCell::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<DataSyncingCell>();
    cell->setFrame({0, 0, kSettingsRowWidth, kRowHeight});
    // The icon fills the 60 high row but for 3 above and below. The texts start at 8 + 54 + 8 = 70
    // and end at 290, clear of the spinner at 330.
    auto icon = std::make_shared<ui::ImageView>(ui::Rect(8, 3, 54, 54));
    auto title = KSLabel::make<KSTitleLabel>(ui::Rect(70, 8, 220, 22));
    auto lastSync = KSLabel::make<KSSubtitleLabel>(ui::Rect(70, 32, 220, 20));
    auto spinner = std::make_shared<ui::ActivityIndicatorView>();
    spinner->setFrame({330, 20, 20, 20});
    cell->contentView()->addSubview(icon);
    cell->contentView()->addSubview(title);
    cell->contentView()->addSubview(lastSync);
    cell->contentView()->addSubview(spinner);
    // awakeFromNib reads these fields, so they have to be set by the time it runs.
    cell->settingsIV_ = icon;
    cell->settingName_ = title;
    cell->lastSyncTime_ = lastSync;
    cell->activityLoadingView_ = spinner;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

void DataSyncingCell::setImageName(std::optional<std::string> imageName) {
  // The name is kept even when there is no icon view to draw it in.
  imageName_ = std::move(imageName);
  if (const auto icon = settingsIV()) showSettingsIcon(*icon, imageName_);
}

void DataSyncingCell::startActivityIndicator() {
  if (const auto spinner = activityLoadingView()) {
    spinner->setHidden(false);
    spinner->startAnimating();
  }
}

void DataSyncingCell::stopActivityIndicator() {
  // A weak reference, so a pending stop neither keeps the row alive nor touches a freed one.
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<DataSyncingCell>())] {
    if (const auto self = weak.lock()) self->hideActivityIndicator();
  });
}

void DataSyncingCell::hideActivityIndicator() {
  if (const auto spinner = activityLoadingView()) {
    spinner->stopAnimating();
    spinner->setHidden(true);
  }
}

void DataSyncingCell::prepareForReuse() {
  TableViewCell::prepareForReuse();
  // Called directly, not through stopActivityIndicator, so the hiding is finished before the row
  // is filled for its next use.
  hideActivityIndicator();
}

void DataSyncingCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  if (const auto spinner = activityLoadingView()) {
    // A fresh row starts without a spinner; startActivityIndicator is what reveals it.
    spinner->setHidden(true);
    spinner->setColor(ThemeService::sharedInstance().theme()->titleColor());
  }
  applySettingsFontSizes({{settingName_, kTitleFontSize}, {lastSyncTime_, kLastSyncFontSize}});
}

}  // namespace searchkit
