/*
 * Builds a table section header with an icon, a title and a bottom line, and styles it on waking.
 * The builder hands out weak references to views that the content view owns. Waking hides the line
 * and makes the title copyable at once, while the colours go through the main queue helper.
 */
#include "search_ui/Callouts/SalixCalloutHeaderCell.h"

#include "platform/ui/NibRegistry.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Utils/DispatchHelpers.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kHeaderWidth = 375;
constexpr double kHeaderHeight = 50;
constexpr double kHeaderIconSide = 34;
constexpr double kHeaderInset = 16;

}  // namespace

void SalixCalloutHeaderCell::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto header = std::make_shared<SalixCalloutHeaderCell>(kNibName);
    header->setFrame(ui::Rect(0, 0, kHeaderWidth, kHeaderHeight));
    auto icon = std::make_shared<ui::ImageView>(
        ui::Rect(kHeaderInset, (kHeaderHeight - kHeaderIconSide) / 2, kHeaderIconSide, kHeaderIconSide));
    // The title starts at 62, past the inset of 16, the icon of 34 and a gap of 12, which leaves
    // it 297 of the 375 points.
    const double titleX = kHeaderInset + kHeaderIconSide + 12;
    auto title = std::make_shared<KSHeaderLabel>(
        ui::Rect(titleX, 0, kHeaderWidth - titleX - kHeaderInset, kHeaderHeight));
    auto line = std::make_shared<ui::View>(ui::Rect(0, kHeaderHeight - 1, kHeaderWidth, 1));
    // The icon and title are converted by hand because the list needs one element type; the line
    // already is a plain view.
    for (const std::shared_ptr<ui::View>& view :
         {std::shared_ptr<ui::View>(icon), std::shared_ptr<ui::View>(title), line}) {
      header->contentView()->addSubview(view);
    }
    header->salixModuleImageView = icon;
    header->salixTitle = title;
    header->separatorLine = line;
    return std::vector<std::shared_ptr<ui::View>>{header};
  });
}

void SalixCalloutHeaderCell::awakeFromNib() {
  TableViewHeaderFooterView::awakeFromNib();
  // The line is coloured below but stays hidden until other code shows it.
  if (const auto line = separatorLine.lock()) line->setHidden(true);
  if (const auto title = salixTitle.lock()) title->enableTextCopy();
  // Holds the header weakly, so an update that runs after the header is gone does nothing and does
  // not keep it alive.
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<SalixCalloutHeaderCell>())] {
    const auto header = weak.lock();
    if (!header) return;
    header->contentView()->setBackgroundColor(ColorConstants::CalloutVC::HeaderView::BackgroundColor());
    if (const auto line = header->separatorLine.lock()) {
      line->setBackgroundColor(ColorConstants::Components::SeparatorLine::BackgroundColor());
    }
  });
}

}  // namespace searchkit
