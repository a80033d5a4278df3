#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/foundation/Data.h"

namespace platform::ui {
class Image;
}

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
  // A PNG as above, or a whole JPEG (opaque); absent for anything else.
  static std::optional<RGBAPixels> decode(const Data& bytes);
  // The pixels of the image's bytes; absent for an image that carries none.
  static std::optional<RGBAPixels> of(const ui::Image& image);

  // The pixel at column x and row y, which must lie inside.
  std::array<std::uint8_t, 4> pixel(std::uint32_t x, std::uint32_t y) const;
  // An 8-bit RGBA PNG; empty when the pixels do not fill width × height.
  Data encodePNG() const;
};

}  // namespace platform::images
