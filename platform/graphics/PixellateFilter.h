#pragma once

#include <memory>

#include "platform/ui/Point.h"

namespace platform::ui {
class Image;
}

namespace platform::graphics {

// The image filter that hides detail: every square block of `scale` points takes the average
// colour of its pixels. Blocks are laid from `center` (in points from the image's top left) in
// both directions, so a block edge runs through the centre.
class PixellateFilter {
 public:
  static constexpr double kDefaultScale = 8;
  static constexpr ui::Point kDefaultCenter{150, 150};

  double inputScale = kDefaultScale;
  ui::Point inputCenter = kDefaultCenter;

  // The filtered pixels at the source's pixel size, given `outputScale` pixels per point; absent
  // for an image without pixels or a scale below one pixel.
  std::shared_ptr<const ui::Image> outputImage(const ui::Image& input, double outputScale) const;
};

}  // namespace platform::graphics
