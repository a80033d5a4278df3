#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::camera {

// A grey picture read from a binary netpbm file: a grey map ("P5") as it is, a pixel map ("P6")
// by luminance. One byte per pixel, rows top to bottom.
class NetpbmImage {
 public:
  // The largest picture read, in pixels.
  static constexpr std::uint64_t kMaximumPixels = 64ULL * 1024 * 1024;

  // Absent when `bytes` are not a complete image of either kind, or a larger one than allowed.
  static std::optional<NetpbmImage> read(std::string_view bytes);

  unsigned width() const { return width_; }
  unsigned height() const { return height_; }
  const std::vector<std::uint8_t>& luminance() const { return luminance_; }

 private:
  NetpbmImage(unsigned width, unsigned height, std::vector<std::uint8_t> luminance)
      : width_(width), height_(height), luminance_(std::move(luminance)) {}

  unsigned width_;
  unsigned height_;
  std::vector<std::uint8_t> luminance_;
};

}  // namespace platform::camera
