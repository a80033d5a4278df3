/*
 * Builds round image views, and gives an existing view the same look, from two shared steps: one
 * draws the image with its margin and rounds the layer, the other paints background and border.
 * New views get their frame first, because the corner radius is derived from it, and the creating
 * functions differ in whether the painting step follows. The tinted icon builds on the borderless
 * variant and adds template rendering and a tint.
 */
#include "search_ui/Utils/CircularImageView.h"

#include <cmath>

#include "platform/ui/Layer.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KeloSearchKit.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using ImageColors = ColorConstants::ResultVC::ResultCell::ImageView;

// The radius comes from the caller, who must work it out from the view's final frame; it is not
// updated when the view is resized later.
void makeRound(ui::ImageView& view, const std::shared_ptr<const ui::Image>& image, double insetPadding,
               double cornerRadius) {
  // The margin is drawn into the picture itself, so it needs no layout around the view.
  view.setImage(ui::Image::drawnWithInset(image, insetPadding));
  view.layer().cornerRadius = cornerRadius;
  view.setClipsToBounds(true);
  view.layer().masksToBounds = false;
}

void frameCircle(ui::ImageView& view, const std::optional<ui::Color>& bgColor,
                 const std::optional<ui::Color>& borderColor) {
  view.setBackgroundColor(bgColor ? *bgColor : ImageColors::BackgroundColor());
  view.layer().borderWidth = 1;
  view.layer().borderColor = borderColor ? *borderColor : ImageColors::BorderColor();
}

std::shared_ptr<ui::ImageView> roundView(const std::shared_ptr<const ui::Image>& image, double insetPadding,
                                         double width, double height) {
  // The size is rounded before the radius is taken: 40.4 by 40.4 becomes 40 by 40 with radius 20.
  // Only equal sides give a circle; 40 by 60 with radius 20 is a capsule.
  auto view = std::make_shared<ui::ImageView>(ui::Rect(0, 0, std::round(width), std::round(height)));
  makeRound(*view, image, insetPadding, view->frame().width() / 2);
  return view;
}

}  // namespace

std::shared_ptr<ui::ImageView> createCircularImageViewWithInset(const std::shared_ptr<const ui::Image>& image,
                                                                std::optional<ui::Color> bgColor,
                                                                std::optional<ui::Color> borderColor,
                                                                double insetPadding, double imageViewWidth,
                                                                double imageViewHeight) {
  auto view = roundView(image, insetPadding, imageViewWidth, imageViewHeight);
  frameCircle(*view, bgColor, borderColor);
  return view;
}

std::shared_ptr<ui::ImageView> createCircularImageViewWithInsetWithoutBorder(
    const std::shared_ptr<const ui::Image>& image, std::optional<ui::Color> /*bgColor*/, double insetPadding,
    double imageViewWidth, double imageViewHeight) {
  return roundView(image, insetPadding, imageViewWidth, imageViewHeight);
}

std::shared_ptr<ui::ImageView> createCircularImageViewWithInsetForGradient(
    const std::shared_ptr<const ui::Image>& image, double insetPadding, double imageViewWidth,
    double imageViewHeight) {
  return roundView(image, insetPadding, imageViewWidth, imageViewHeight);
}

void addTintedRoundIcon(ui::View& holder, const std::string& imageName, std::optional<ui::Color> bgColor,
                        double insetPadding, double side) {
  const auto icon = createCircularImageViewWithInsetWithoutBorder(
      ui::Image::named(imageName, KeloSearchKit::frameworkBundle()), std::move(bgColor), insetPadding, side,
      side);
  // The mode is set on the image the view ended up with, after the margin was drawn. Without an
  // image the empty view is still tinted and added.
  if (const auto& image = icon->image())
    icon->setImage(image->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate));
  icon->setTintColor(ColorConstants::Components::IconTintColor::tintColor());
  holder.addSubview(icon);
}

void loadImageViewWithCircular(ui::ImageView& view, const std::shared_ptr<const ui::Image>& image,
                               std::optional<ui::Color> bgColor, std::optional<ui::Color> borderColor,
                               double insetPadding) {
  const auto size = view.frame().size;
  // The frame is settled first because the radius is read back from it: 47.6 by 47.6 becomes 48 by
  // 48 with radius 24. The radius is half the height here and half the width for new views, which
  // agree on a square.
  view.setFrame(ui::Rect(0, 0, std::round(size.width), std::round(size.height)));
  makeRound(view, image, insetPadding, view.frame().height() / 2);
  frameCircle(view, bgColor, borderColor);
  view.setContentMode(ui::ContentMode::scaleAspectFill);
}

}  // namespace searchkit
