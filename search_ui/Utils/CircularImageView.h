#pragma once

#include <memory>
#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace searchkit {

// An icon drawn with `insetPadding` of transparent margin on every side, in a round view of the
// given size (frame in whole points) that does not clip. Absent colours take the result cell's
// image colours.
std::shared_ptr<platform::ui::ImageView> createCircularImageViewWithInset(
    const std::shared_ptr<const platform::ui::Image>& image, std::optional<platform::ui::Color> bgColor,
    std::optional<platform::ui::Color> borderColor, double insetPadding, double imageViewWidth,
    double imageViewHeight);

// The same, without background colour and border: a gradient shows through.
std::shared_ptr<platform::ui::ImageView> createCircularImageViewWithInsetForGradient(
    const std::shared_ptr<const platform::ui::Image>& image, double insetPadding, double imageViewWidth,
    double imageViewHeight);

}  // namespace searchkit
