/*
 * Builds the order editor's row in code and fills it from its item. nib() registers a builder
 * under the row's name and hands out that nib; each build puts a badge and a label into the
 * content view, and the cell itself keeps only weak references to them. Data comes in through
 * setAppReorderDataModal, where the item's dynamic type picks showService or showPortal. Both
 * write to the same badge and label, and both cope with either being gone.
 */
#include "search_ui/Settings/AppReOrderingCell.h"

#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NibRegistry.h"
#include "search_ui/Constants/SearchKitConstants.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"
#include "search_ui/Models/ViewModel/StringIconName.h"
#include "search_ui/SearchResults/ServiceIconUtils.h"
#include "search_ui/Settings/NeverClearButton.h"
#include "search_ui/Settings/PortalReorderDataModal.h"
#include "search_ui/Settings/ServiceReorderDataModal.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kReorderBadgeCornerRadius = 6;
constexpr double kReorderRowWidth = 320;
constexpr double kReorderRowHeight = 56;
constexpr double kReorderBadgeSize = 32;
constexpr double kReorderRowMargin = 16;

}  // namespace

ui::Nib AppReOrderingCell::nib() {
  // The lookup comes first, so the builder is registered only while no nib of this name exists.
  if (auto nib = ui::Nib::named(kNibName)) return *nib;
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<AppReOrderingCell>();
    cell->setFrame(ui::Rect(0, 0, kReorderRowWidth, kReorderRowHeight));
    // With the constants above, the badge sits at x 16 and y (56 - 32) / 2 = 12. The label starts
    // at 2 * 16 + 32 = 64 and is 320 - 48 - 32 = 240 wide, so it ends at 304, one margin short of
    // the row's right edge.
    auto button = std::make_shared<NeverClearButton>(ui::Rect(kReorderRowMargin,
                                                              (kReorderRowHeight - kReorderBadgeSize) / 2,
                                                              kReorderBadgeSize, kReorderBadgeSize));
    auto label = std::make_shared<ui::Label>(
        ui::Rect(2 * kReorderRowMargin + kReorderBadgeSize, 0,
                 kReorderRowWidth - 3 * kReorderRowMargin - kReorderBadgeSize, kReorderRowHeight));
    // A badge, not a control: a finger on it lands on its row.
    button->setUserInteractionEnabled(false);
    // The content view has to take both views before the builder returns: the cell's own fields
    // are weak, so nothing else would keep them alive.
    cell->contentView()->addSubview(button);
    cell->contentView()->addSubview(label);
    cell->serviceButton_ = button;
    cell->serviceNameLabel_ = label;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
  return *ui::Nib::named(kNibName);
}

ui::Color AppReOrderingCell::portalColor(int index) { return SearchKitConstants::getRandomColor(index); }

void AppReOrderingCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  if (auto button = serviceButton()) button->layer().cornerRadius = kReorderBadgeCornerRadius;
}

void AppReOrderingCell::setAppReorderDataModal(std::shared_ptr<AppReorderDataModal> item) {
  appReorderDataModal_ = std::move(item);
  if (!appReorderDataModal_) return;
  // An item of neither type is stored but leaves the row's drawing as it is.
  if (dynamic_cast<ServiceReorderDataModal*>(appReorderDataModal_.get())) {
    showService(appReorderDataModal_->name());
  } else if (dynamic_cast<PortalReorderDataModal*>(appReorderDataModal_.get())) {
    showPortal(appReorderDataModal_->name());
  }
}

void AppReOrderingCell::showService(const std::string& serviceName) {
  const auto button = serviceButton();
  // The badge changes only when the service has an icon, while the name below is set either way.
  if (const auto icon = ServiceIconUtils::getServiceIcon(serviceName); icon && button) {
    button->setImage(icon->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate));
    // The image takes the badge's tint.
    button->setTintColor(ui::Color::white());
    button->setBackgroundColor(SearchKitConstants::getBGColorForAppReorderCell(serviceName));
  }
  if (const auto label = serviceNameLabel())
    label->setText(SearchKitUtil::getServiceDisplayName(serviceName));
}

void AppReOrderingCell::showPortal(const std::string& name) {
  const auto label = serviceNameLabel();
  if (label) label->setText(name);
  const int draw = randomSource_ ? randomSource_() : SearchResultCellDataModal::systemRandomDigits()();
  if (const auto button = serviceButton()) {
    button->setBackgroundColor(portalColor(draw));
    // The initials are made from the text the label now holds; the name passed in is used directly
    // only when there is no label.
    button->setTitle(iConName(label ? label->text().value_or("") : name));
  }
}

}  // namespace searchkit
