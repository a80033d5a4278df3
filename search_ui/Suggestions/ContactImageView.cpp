/*
 * Styles an image view as a round, bordered photo. Both constructors and a change between light
 * and dark run the same setUp, which can be repeated because it sets every property outright
 * instead of adding to it.
 */
#include "search_ui/Suggestions/ContactImageView.h"

#include <cmath>

#include "platform/ui/Layer.h"
#include "platform/ui/SystemVersion.h"
#include "search_ui/Constants/ColorConstants.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using ImageColors = ColorConstants::ResultVC::ResultCell::ImageView;

// The first version whose screens switch between light and dark.
constexpr int kContactPhotoStyleSystem = 13;

}  // namespace

ContactImageView::ContactImageView(ui::Rect frame) : ImageView(frame) { setUp(); }

ContactImageView::ContactImageView() : ImageView(ui::Rect()) { setUp(); }

void ContactImageView::setUp() {
  layer().allowsEdgeAntialiasing = true;
  layer().drawsAsynchronously = true;
  layer().opaque = true;
  const auto shown = frame();
  // Rounding comes before the corner radius, which is taken from the rounded frame: a height of
  // 39.6 becomes 40 and gives a radius of 20.
  setFrame(ui::Rect(std::round(shown.minX()), std::round(shown.minY()), std::round(shown.width()),
                    std::round(shown.height())));
  layer().backgroundColor = ImageColors::BackgroundColor();
  setBackgroundColor(ImageColors::BackgroundColor());
  layer().borderWidth = 1;
  layer().borderColor = ImageColors::BorderColor();
  setContentMode(ui::ContentMode::scaleAspectFill);
  // Half the height makes a circle only when the frame is square.
  layer().cornerRadius = frame().height() / 2;
  setClipsToBounds(true);
}

void ContactImageView::traitCollectionDidChange(const ui::TraitCollection& previous) {
  ImageView::traitCollectionDidChange(previous);
  if (!ui::SystemVersion::isAtLeast(kContactPhotoStyleSystem)) return;
  // Layer colours are fixed values that do not follow the appearance, so they have to be assigned
  // again.
  if (previous.userInterfaceStyle != traitCollection().userInterfaceStyle) setUp();
}

}  // namespace searchkit
