#pragma once

#include <memory>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace searchkit {

// Shows `image` filling the view, clipped to a circle as tall as the view is now.
void maskCircle(platform::ui::ImageView& view, std::shared_ptr<const platform::ui::Image> image);

}  // namespace searchkit
