/*
 * Pixellates an image by cutting each axis into block edges and giving every block its average
 * colour. The edges of both axes form the grid, whose blocks are averaged in place in the decoded
 * pixels. The result is then encoded as a new PNG image.
 */
#include "platform/graphics/PixellateFilter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/images/RGBAPixels.h"
#include "platform/ui/Image.h"

namespace platform::graphics {
namespace {

// The block edges along one axis of `length` pixels: every `side` pixels from `origin`.
std::vector<std::uint32_t> edges(std::uint32_t length, double side, double origin) {
  std::vector<std::uint32_t> cuts{0};
  // Steps back from the origin by whole blocks: with side 8 and origin 150 the first edge is 6,
  // then 14, 22 and so on.
  const double first = origin - std::floor(origin / side) * side;
  for (double edge = first; edge < length; edge += side) {
    const auto pixel = static_cast<std::uint32_t>(std::lround(edge));
    // Edges that round to the same pixel, or to the image's end, are dropped, so in a non-empty
    // image each block holds at least one pixel.
    if (pixel > cuts.back() && pixel < length) cuts.push_back(pixel);
  }
  cuts.push_back(length);
  return cuts;
}

void averageBlock(images::RGBAPixels& pixels, std::uint32_t x0, std::uint32_t x1, std::uint32_t y0,
                  std::uint32_t y1) {
  std::array<std::uint64_t, 4> sums{};
  for (std::uint32_t y = y0; y < y1; ++y) {
    for (std::uint32_t x = x0; x < x1; ++x) {
      const auto p = pixels.pixel(x, y);
      for (int c = 0; c < 4; ++c) sums[c] += p[c];
    }
  }
  const std::uint64_t count = static_cast<std::uint64_t>(x1 - x0) * (y1 - y0);
  for (std::uint32_t y = y0; y < y1; ++y) {
    for (std::uint32_t x = x0; x < x1; ++x) {
      const auto at = (static_cast<std::size_t>(y) * pixels.width + x) * 4;
      // Half the count is added to round to nearest: a sum of 10 over 4 pixels gives 3.
      for (int c = 0; c < 4; ++c) pixels.bytes[at + c] = static_cast<std::uint8_t>((sums[c] + count / 2) / count);
    }
  }
}

}  // namespace

std::shared_ptr<const ui::Image> PixellateFilter::outputImage(const ui::Image& input, double outputScale) const {
  auto pixels = images::RGBAPixels::of(input);
  const double pixelsPerPoint = input.scale() > 0 ? input.scale() : 1;
  // Blocks are measured in source pixels: 8 points at scale 2 make 16.
  const double side = inputScale * pixelsPerPoint;
  if (!pixels || side < 1 || outputScale <= 0) return nullptr;
  const auto columns = edges(pixels->width, side, inputCenter.x * pixelsPerPoint);
  const auto rows = edges(pixels->height, side, inputCenter.y * pixelsPerPoint);
  for (std::size_t row = 0; row + 1 < rows.size(); ++row) {
    for (std::size_t column = 0; column + 1 < columns.size(); ++column) {
      averageBlock(*pixels, columns[column], columns[column + 1], rows[row], rows[row + 1]);
    }
  }
  const ui::Size size{pixels->width / outputScale, pixels->height / outputScale};
  return ui::Image::fromData(pixels->encodePNG(), size, outputScale);
}

}  // namespace platform::graphics
