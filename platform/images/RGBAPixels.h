#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/foundation/Data.h"

namespace platform::images {

// An image's pixels: rows top to bottom, four bytes each (red, green, blue, alpha), alpha not
// premultiplied.
struct RGBAPixels {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> bytes;

  // Absent for anything but a readable PNG; every PNG colour type and depth is brought to 8-bit
  // RGBA.
  static std::optional<RGBAPixels> decodePNG(const Data& png);
  // An 8-bit RGBA PNG; empty when the pixels do not fill width × height.
  Data encodePNG() const;
};

}  // namespace platform::images
