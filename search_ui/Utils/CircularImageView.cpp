#include "search_ui/Utils/CircularImageView.h"

#include <cmath>

#include "platform/ui/Layer.h"
#include "search_ui/Constants/ColorConstants.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

std::shared_ptr<ui::ImageView> roundView(const std::shared_ptr<const ui::Image>& image, double insetPadding,
                                         double width, double height) {
  auto view = std::make_shared<ui::ImageView>(ui::Rect(0, 0, std::round(width), std::round(height)));
  if (image) {
    const auto size = image->size();
    // The margin is transparent canvas around the icon, at the icon's own scale.
    view->setImage(ui::Image::make(image->name().value_or(""),
                                   ui::Size{size.width + 2 * insetPadding, size.height + 2 * insetPadding},
                                   image->scale()));
  }
  view->layer().cornerRadius = view->frame().width() / 2;
  view->layer().masksToBounds = false;
  return view;
}

}  // namespace

std::shared_ptr<ui::ImageView> createCircularImageViewWithInset(const std::shared_ptr<const ui::Image>& image,
                                                                std::optional<ui::Color> bgColor,
                                                                std::optional<ui::Color> borderColor,
                                                                double insetPadding, double imageViewWidth,
                                                                double imageViewHeight) {
  using ImageColors = ColorConstants::ResultVC::ResultCell::ImageView;
  auto view = roundView(image, insetPadding, imageViewWidth, imageViewHeight);
  view->setBackgroundColor(bgColor ? *bgColor : ImageColors::BackgroundColor());
  view->layer().borderWidth = 1;
  view->layer().borderColor = borderColor ? *borderColor : ImageColors::BorderColor();
  return view;
}

std::shared_ptr<ui::ImageView> createCircularImageViewWithInsetForGradient(
    const std::shared_ptr<const ui::Image>& image, double insetPadding, double imageViewWidth,
    double imageViewHeight) {
  return roundView(image, insetPadding, imageViewWidth, imageViewHeight);
}

}  // namespace searchkit
