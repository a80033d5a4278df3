/*
 * Builds a square grid tile in code and fills it from a service key. The nib's builder creates the
 * icon holder and the label, to which the cell keeps weak references. Setting a key adds its icon
 * and passes its display name to the label, and reuse strips the icons again.
 */
#include "search_ui/Settings/ServiceReorderCollectionViewCell.h"

#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/NibRegistry.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/SearchResults/ServiceIconUtils.h"
#include "search_ui/Utils/CircularImageView.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kTileSize = 110;
constexpr double kTileIconSize = 60;
constexpr double kTileIconInset = 10;
constexpr double kTileLabelHeight = 30;

}  // namespace

ui::Nib ServiceReorderCollectionViewCell::nib() {
  if (auto nib = ui::Nib::named(kNibName)) return *nib;
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<ServiceReorderCollectionViewCell>();
    cell->setFrame(ui::Rect(0, 0, kTileSize, kTileSize));
    // Centred across the tile at (110 - 60) / 2 = 25 from the left; the label starts at 110 - 30 =
    // 80, which leaves 20 below the icon.
    auto icon = std::make_shared<ui::ImageView>(
        ui::Rect((kTileSize - kTileIconSize) / 2, 0, kTileIconSize, kTileIconSize));
    auto name =
        KSLabel::make<KSTitleLabel>(ui::Rect(0, kTileSize - kTileLabelHeight, kTileSize, kTileLabelHeight));
    name->setTextAlignment(ui::TextAlignment::center);
    // The content view has to hold both views, as the cell's own references are weak and the
    // locals end with the builder.
    cell->contentView()->addSubview(icon);
    cell->contentView()->addSubview(name);
    cell->serviceImageView_ = icon;
    cell->serviceNameLabel_ = name;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
  return *ui::Nib::named(kNibName);
}

// Without a key only the stored value changes, and the shown icon and name stay. A key without an
// icon still gets its name.
void ServiceReorderCollectionViewCell::setServiceName(std::optional<std::string> serviceName) {
  serviceName_ = std::move(serviceName);
  if (!serviceName_) return;
  const auto holder = serviceImageView();
  if (const auto icon = ServiceIconUtils::getServiceIcon(*serviceName_); icon && holder) {
    holder->addSubview(createCircularImageViewWithInset(icon, std::nullopt, std::nullopt, kTileIconInset,
                                                        kTileIconSize, kTileIconSize));
  }
  setDisplayName(SearchKitUtil::getServiceDisplayName(*serviceName_));
}

void ServiceReorderCollectionViewCell::setDisplayName(std::optional<std::string> displayName) {
  displayName_ = std::move(displayName);
  if (!displayName_) return;
  if (const auto label = serviceNameLabel()) label->setText(*displayName_);
}

void ServiceReorderCollectionViewCell::prepareForReuse() {
  CollectionViewCell::prepareForReuse();
  const auto holder = serviceImageView();
  if (!holder) return;
  holder->setImage(nullptr);
  // A copy of the list, so that removing an icon does not change the sequence being walked.
  const auto icons = holder->subviews();
  for (const auto& icon : icons) {
    if (std::dynamic_pointer_cast<ui::ImageView>(icon)) icon->removeFromSuperview();
  }
}

}  // namespace searchkit
