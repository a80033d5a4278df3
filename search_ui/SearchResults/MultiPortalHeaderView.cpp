/*
 * Builds the header in code under a nib name, dresses it when it wakes and turns taps into a
 * switch to one portal. The registered factory makes the strip, name and button and links them to
 * the header's weak fields; waking relies on those links to add the tap, title and colours. The
 * portal set afterwards is what a tap hands to the delegate, so a tap without one does nothing.
 * The strip's shadow is drawn on waking and again when the light or dark style changes.
 */
#include "search_ui/SearchResults/MultiPortalHeaderView.h"

#include "platform/ui/Layer.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ButtonExtensions.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/FontMetrics.h"
#include "search_ui/Utils/ViewExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kWidth = 375;
constexpr double kHeight = 50;
constexpr double kStripHeight = 10;
constexpr double kButtonWidth = 90;
// The first system whose screens have a light and a dark style.
constexpr int kInterfaceStyleSystem = 12;

}  // namespace

void MultiPortalHeaderView::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto header = std::make_shared<MultiPortalHeaderView>();
    header->setFrame({0, 0, kWidth, kHeight});
    auto strip = std::make_shared<ui::View>(ui::Rect(0, 0, kWidth, kStripHeight));
    // The name ends where the button begins: 16 + (375 - 90 - 24) = 277, and the button starts at
    // 375 - 90 - 8 = 277. Both fill the 40 points below the strip.
    auto name = std::make_shared<KSMultiPortalTitleLabel>(
        ui::Rect(16, kStripHeight, kWidth - kButtonWidth - 24, kHeight - kStripHeight));
    auto button = std::make_shared<ui::Button>(
        ui::Rect(kWidth - kButtonWidth - 8, kStripHeight, kButtonWidth, kHeight - kStripHeight));
    button->addTarget(header, &MultiPortalHeaderView::viewAllTapped, ui::ControlEvent::touchUpInside);
    for (const auto& part :
         {strip, std::static_pointer_cast<ui::View>(name), std::static_pointer_cast<ui::View>(button)}) {
      header->contentView()->addSubview(part);
    }
    // These fields are weak: the content view, which took the parts above, keeps them alive once
    // the local pointers are gone.
    header->separatorView = strip;
    header->portalNameLabel = name;
    header->viewAllButton = button;
    return std::vector<std::shared_ptr<ui::View>>{header};
  });
}

// A null portal is stored too: the old name stays on show, but showAllResults then does nothing.
void MultiPortalHeaderView::setPortalData(std::shared_ptr<Portal> portal) {
  portalData_ = std::move(portal);
  const auto label = portalNameLabel.lock();
  if (portalData_ && label) label->setText(portalData_->pName());
}

void MultiPortalHeaderView::awakeFromNib() {
  TableViewHeaderFooterView::awakeFromNib();
  const auto theme = ThemeService::sharedInstance().theme();
  if (const auto label = portalNameLabel.lock()) {
    label->setUserInteractionEnabled(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(sharedAs<MultiPortalHeaderView>(), &MultiPortalHeaderView::showAllResults);
    label->addGestureRecognizer(tap);
  }
  if (const auto button = viewAllButton.lock()) {
    button->setTitle(I18NUtil::ResultVC::HeaderCell::ViewAll(), ui::ControlState::normal);
    changeTintColor(*button, ColorConstants::Components::buttonTintColor::tintColor(),
                    ui::ControlState::normal);
    // Scaled to the user's text size, as the labels are.
    button->setTitleFont(FontMetrics::scaledFont(theme->titleFont()));
  }
  contentView()->setBackgroundColor(theme->viewBackGroundColor());
  setInnerShadow();
}

void MultiPortalHeaderView::setInnerShadow() {
  // The block runs later, so it holds the strip weakly and does nothing if the header has gone by
  // then.
  performUIUpdatesOnMain([weak = std::weak_ptr<ui::View>(separatorView)] {
    const auto strip = weak.lock();
    if (!strip) return;
    strip->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
    addSeparatorShadow(*strip, kShadowRadius);
  });
}

void MultiPortalHeaderView::traitCollectionDidChange(const ui::TraitCollection& previous) {
  TableViewHeaderFooterView::traitCollectionDidChange(previous);
  if (!ui::SystemVersion::isAtLeast(kInterfaceStyleSystem)) return;
  // Other trait changes, such as a new text size, leave the shadow as it is.
  if (previous.userInterfaceStyle == traitCollection().userInterfaceStyle) return;
  // The shadow's colours follow the style: the old one goes before the new one is drawn.
  if (const auto strip = separatorView.lock()) removeAllSublayers(*strip);
  setInnerShadow();
}

void MultiPortalHeaderView::viewAllTapped(ui::Control&) { showAllResults(); }

void MultiPortalHeaderView::showAllResults() {
  if (!portalData_) return;
  // Written before the call, so that the delegate can read from the portal which section was
  // tapped.
  portalData_->tableViewSection = section;
  if (const auto listener = delegate.lock()) listener->allPortalToSingle(portalData_);
}

}  // namespace searchkit
