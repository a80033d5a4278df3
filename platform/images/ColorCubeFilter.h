#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/images/RGBAPixels.h"

namespace platform::images {

// Maps every colour through a cube of `dimension`³ RGBA float entries, red varying fastest, then
// green, then blue. Grid coordinate i stands for the component i / dimension, so the grid ends
// at (dimension - 1) / dimension; components beyond it take the last entry. Between grid points
// the lookup is trilinear. Alpha is the pixel's own times the entry's.
class ColorCubeFilter {
 public:
  // Absent output (`apply` answers nothing) unless `cube` holds dimension³ × 4 floats and the
  // dimension is 2 to 128.
  ColorCubeFilter(std::size_t dimension, std::vector<float> cube);

  bool isValid() const { return valid_; }
  std::optional<RGBAPixels> apply(const RGBAPixels& input) const;

 private:
  std::size_t dimension_;
  std::vector<float> cube_;
  bool valid_ = false;
};

}  // namespace platform::images
