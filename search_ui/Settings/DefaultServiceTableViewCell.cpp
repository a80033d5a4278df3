/*
 * Builds the chooser's row and keeps it in step with the service it shows. The nib's builder lays
 * out an icon, a name label and a tick holder inside the content view, and the cell keeps only
 * weak references to them, so the setters check that each view is still there. The setters store
 * their value first and then draw what they can from it. Reuse clears the icon and tick before the
 * row is filled again.
 */
#include "search_ui/Settings/DefaultServiceTableViewCell.h"

#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NibRegistry.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/SearchKitConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchResults/ServiceIconUtils.h"
#include "search_ui/Utils/CircularImageView.h"
#include "search_ui/Utils/ImageExtensions.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kChooserRowWidth = 320;
constexpr double kChooserRowHeight = 60;
constexpr double kChooserIconSize = 40;
constexpr double kChooserRowMargin = 16;
constexpr double kIconCornerRadius = 5;
// The icon's margin inside its badge, on every side.
constexpr double kIconMargin = 5;
constexpr double kTickInset = 10;
constexpr double kTickSize = 40;
constexpr const char* kTickImage = "searchsdk-selection";

}  // namespace

// The name is looked up before registering, so the builder is registered on the first call and
// later calls find it by name.
ui::Nib DefaultServiceTableViewCell::nib() {
  if (auto nib = ui::Nib::named(kNibName)) return *nib;
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<DefaultServiceTableViewCell>();
    cell->setFrame(ui::Rect(0, 0, kChooserRowWidth, kChooserRowHeight));
    // Centres the icon vertically: (60 - 40) / 2 leaves 10 points above and below. The tick shares
    // this offset because it is also 40 high.
    const double top = (kChooserRowHeight - kChooserIconSize) / 2;
    auto icon =
        std::make_shared<ui::ImageView>(ui::Rect(kChooserRowMargin, top, kChooserIconSize, kChooserIconSize));
    // The label starts at 2 * 16 + 40 = 72 and is 320 - 64 - 80 = 176 wide, so it ends at 248. The
    // tick starts at 320 - 16 - 40 = 264, which keeps one 16-point margin between them.
    auto name = KSLabel::make<KSTitleLabel>(
        ui::Rect(2 * kChooserRowMargin + kChooserIconSize, 0,
                 kChooserRowWidth - 4 * kChooserRowMargin - 2 * kChooserIconSize, kChooserRowHeight));
    auto tick = std::make_shared<ui::ImageView>(
        ui::Rect(kChooserRowWidth - kChooserRowMargin - kTickSize, top, kTickSize, kTickSize));
    tick->setHidden(true);
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{icon, name, tick})
      cell->contentView()->addSubview(view);
    cell->serviceImageView_ = icon;
    cell->serviceNameLabel_ = name;
    cell->selectedImageView_ = tick;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
  return *ui::Nib::named(kNibName);
}

void DefaultServiceTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  if (const auto icon = serviceImageView()) icon->layer().cornerRadius = kIconCornerRadius;
}

void DefaultServiceTableViewCell::setServiceName(std::optional<std::string> serviceName) {
  serviceName_ = std::move(serviceName);
  const auto view = serviceImageView();
  const auto icon = serviceName_ ? ServiceIconUtils::getServiceIcon(*serviceName_) : nullptr;
  if (!view || !icon) return;
  // The canvas grows by 10 in each direction and the icon is shifted by 5, so a 30 by 30 icon sits
  // in the middle of a 40 by 40 image.
  const auto framed =
      drawOnLargerCanvas(*icon, {2 * kIconMargin, 2 * kIconMargin}, {kIconMargin, kIconMargin});
  // Template mode makes the image take the view's tint, which draws the icon in white on the
  // service's colour.
  view->setImage(framed->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate));
  view->setTintColor(ui::Color::white());
  view->setBackgroundColor(SearchKitConstants::getBGColorForAppReorderCell(*serviceName_));
}

void DefaultServiceTableViewCell::setDisplayName(std::optional<std::string> displayName) {
  displayName_ = std::move(displayName);
  if (!displayName_) return;
  if (const auto label = serviceNameLabel()) label->setText(*displayName_);
}

void DefaultServiceTableViewCell::setSelectionSate(std::optional<bool> selected) {
  selectionSate_ = selected;
  const auto holder = selectedImageView();
  // No value returns before the holder is touched, so a tick already shown stays; only the stored
  // state changes.
  if (!selected || !holder) return;
  holder->setHidden(!*selected);
  if (!*selected) return;
  // One tick at a time, however often the row is marked.
  removeTicks();
  const auto image = ui::Image::named(kTickImage, KeloSearchKit::frameworkBundle());
  if (!image) return;
  auto tick = createCircularImageViewWithInsetWithoutBorder(image, ui::Color::white(), kTickInset, kTickSize,
                                                            kTickSize);
  if (const auto drawn = tick->image())
    tick->setImage(drawn->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate));
  tick->setTintColor(ColorConstants::Components::buttonTintColor::tintColor());
  holder->addSubview(tick);
}

void DefaultServiceTableViewCell::removeTicks() {
  const auto holder = selectedImageView();
  if (!holder) return;
  // Works on a copy of the list, because removing a tick changes the holder's own subviews during
  // the loop.
  const auto ticks = holder->subviews();
  for (const auto& tick : ticks) tick->removeFromSuperview();
}

void DefaultServiceTableViewCell::prepareForReuse() {
  TableViewCell::prepareForReuse();
  if (const auto holder = selectedImageView()) holder->setHidden(true);
  removeTicks();
  // setServiceName keeps the old image when a key has no icon, so without this a reused row could
  // show the previous service's icon.
  if (const auto icon = serviceImageView()) icon->setImage(nullptr);
  selectionSate_ = false;
  setSelected(false, false);
}

}  // namespace searchkit
