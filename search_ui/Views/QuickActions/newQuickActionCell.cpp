/*
 * Builds and fills one row of a quick-action list, with code standing behind the nib name.
 * registerNib stores a factory that makes the cell, its icon and its title; awakeFromNib then pins
 * the content and enlarges the title, and show puts one action into the row. The nib has to be
 * registered before it is looked up by kNibName.
 */
#include "search_ui/Views/QuickActions/newQuickActionCell.h"

#include "platform/ui/NibRegistry.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/QuickActions/QuickActionsUtil.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/LabelExtensions.h"
#include "search_ui/Utils/ViewExtensions.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kActionRowWidth = 375;
constexpr double kActionRowHeight = 56;
constexpr double kActionIconSide = 24;
constexpr double kQuickActionMargin = 16;

}  // namespace

void newQuickActionCell::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<newQuickActionCell>(ui::TableViewCellStyle::standard, kNibName);
    cell->setFrame({0, 0, kActionRowWidth, kActionRowHeight});
    // The icon is centred in height: (56 - 24) / 2 puts its top at 16.
    auto icon = std::make_shared<ui::ImageView>(ui::Rect(
        kQuickActionMargin, (kActionRowHeight - kActionIconSide) / 2, kActionIconSide, kActionIconSide));
    // The title starts after the margin, the icon and a second margin, 2 * 16 + 24 = 56, and is
    // 375 - 56 - 16 = 303 wide.
    const double titleX = 2 * kQuickActionMargin + kActionIconSide;
    auto title = KSLabel::make<KSTitleLabel>(
        ui::Rect(titleX, 0, kActionRowWidth - titleX - kQuickActionMargin, kActionRowHeight));
    cell->contentView()->addSubview(icon);
    cell->contentView()->addSubview(title);
    // Both fields are weak, so the content view's ownership of the subviews is what keeps them
    // alive after this factory returns.
    cell->actionImageView = icon;
    cell->actionname = title;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

void newQuickActionCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  // On the next turn: the title's own set-up, which wakes after the cell, would put its font back.
  performUIUpdatesOnMain([weak = actionname] {
    const auto title = weak.lock();
    if (!title) return;
    // Derived from the label's own font, the larger face always exists.
    const auto& font = title->font();
    customFontScaleFactor(*title, font.withSize(font.pointSize() + kTitleFontIncrease));
  });
  const auto content = contentView();
  content->setTranslatesAutoresizingMaskIntoConstraints(false);
  addConstraintwithFormate(*this, "H:|[v0]|", {content});
  addConstraintwithFormate(*this, "V:|[v0]|", {content});
}

void newQuickActionCell::show(QuickActions action, const QuicActionDataModel& dataModel) {
  const auto themeColor = KeloSearchKit::sharedInstance()->getSearchKitThemeColor();
  if (const auto title = actionname.lock()) {
    title->setText(QuickActionsUtil::getActionName(action, dataModel));
    title->setTextColor(themeColor);
  }
  if (const auto icon = actionImageView.lock()) {
    const auto image = QuickActionsUtil::getImage(action, dataModel);
    // Template rendering drops the image's own colours so the tint below colours it; an action
    // without an image clears the icon left by the row's former action.
    icon->setImage(image ? image->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate) : nullptr);
    icon->setTintColor(themeColor);
  }
  setSelectionStyle(ui::TableViewCellSelectionStyle::gray);
}

}  // namespace searchkit
