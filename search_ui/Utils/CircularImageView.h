#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace searchkit {

// Round image views: the image drawn with `insetPadding` of transparent margin on every side
// (at its own scale), the circle made by the corner radius with clipping to the bounds on and the
// layer's own masking off. Absent colours take the result cell's image colours. Main thread.

// A new view of the given size (frame in whole points) with background and a 1-point border.
std::shared_ptr<platform::ui::ImageView> createCircularImageViewWithInset(
    const std::shared_ptr<const platform::ui::Image>& image, std::optional<platform::ui::Color> bgColor,
    std::optional<platform::ui::Color> borderColor, double insetPadding, double imageViewWidth,
    double imageViewHeight);

// A new view without border; the background colour is taken but not painted.
std::shared_ptr<platform::ui::ImageView> createCircularImageViewWithInsetWithoutBorder(
    const std::shared_ptr<const platform::ui::Image>& image, std::optional<platform::ui::Color> bgColor,
    double insetPadding, double imageViewWidth, double imageViewHeight);

// A new view without background colour and border: a gradient shows through.
std::shared_ptr<platform::ui::ImageView> createCircularImageViewWithInsetForGradient(
    const std::shared_ptr<const platform::ui::Image>& image, double insetPadding, double imageViewWidth,
    double imageViewHeight);

// The kit bundle's image of that name in a new borderless round view `side` points square, as a
// template in the kit's icon tint, added to `holder`.
void addTintedRoundIcon(platform::ui::View& holder, const std::string& imageName,
                        std::optional<platform::ui::Color> bgColor, double insetPadding, double side);

// The same look on an existing view, moved to (0, 0) with its size in whole points, aspect-fill;
// without an image the view's image is cleared.
void loadImageViewWithCircular(platform::ui::ImageView& view, const std::shared_ptr<const platform::ui::Image>& image,
                               std::optional<platform::ui::Color> bgColor, std::optional<platform::ui::Color> borderColor,
                               double insetPadding);

}  // namespace searchkit
