/*
 * Scales an image by decoding it to pixels, picking one source pixel for each target pixel, and
 * encoding the result as a PNG that carries the canvas size and scale.
 */
#include "platform/images/ImageDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/images/RGBAPixels.h"

namespace platform::images {
namespace {

std::uint32_t pixels(double points, double scale) {
  return static_cast<std::uint32_t>(std::max(0.0, std::round(points * scale)));
}

}  // namespace

std::shared_ptr<const ui::Image> ImageDrawing::draw(const ui::Image& image, ui::Size canvas, double scale,
                                                    ui::Rect rect) {
  const auto source = RGBAPixels::decode(image.data());
  RGBAPixels target;
  target.width = pixels(canvas.width, scale);
  target.height = pixels(canvas.height, scale);
  // Past this point every divisor and side is above zero, so the divisions and the `- 1` bounds
  // below hold.
  if (!source || source->width == 0 || source->height == 0 || target.width == 0 || target.height == 0 ||
      rect.width() <= 0 || rect.height() <= 0) {
    return ui::Image::bitmap(canvas, scale);
  }
  // Zero bytes are transparent; pixels whose centre falls outside `rect` stay so.
  target.bytes.assign(static_cast<std::size_t>(target.width) * target.height * 4, 0);
  for (std::uint32_t y = 0; y < target.height; ++y) {
    // Each target pixel takes the source pixel under its centre.
    const double v = ((y + 0.5) / scale - rect.minY()) / rect.height();
    if (v < 0 || v >= 1) continue;
    const auto sy = std::min(source->height - 1, static_cast<std::uint32_t>(v * source->height));
    for (std::uint32_t x = 0; x < target.width; ++x) {
      const double u = ((x + 0.5) / scale - rect.minX()) / rect.width();
      if (u < 0 || u >= 1) continue;
      // On a canvas 2 points wide at scale 2, pixel 0 has its centre at 0.25 points; with `rect`
      // covering the canvas, u is 0.125 and an 8-pixel source gives column 1. The minimum keeps
      // rounding from reaching one column too far.
      const auto sx = std::min(source->width - 1, static_cast<std::uint32_t>(u * source->width));
      const auto from = (static_cast<std::size_t>(sy) * source->width + sx) * 4;
      const auto to = (static_cast<std::size_t>(y) * target.width + x) * 4;
      std::copy_n(source->bytes.begin() + static_cast<std::ptrdiff_t>(from), 4,
                  target.bytes.begin() + static_cast<std::ptrdiff_t>(to));
    }
  }
  return ui::Image::fromData(target.encodePNG(), canvas, scale);
}

}  // namespace platform::images
