#pragma once

#include <memory>

#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"

namespace platform::images {

// Draws images into new bitmaps, as the platform's bitmap contexts do.
class ImageDrawing {
 public:
  // A transparent bitmap of `canvas` points at `scale` with `image` stretched over `rect` (in
  // points, clipped to the canvas), nearest pixel first. An image without PNG or JPEG pixels leaves
  // the bitmap blank: its size and scale are all there is of it.
  static std::shared_ptr<const ui::Image> draw(const ui::Image& image, ui::Size canvas, double scale,
                                               ui::Rect rect);
};

}  // namespace platform::images
