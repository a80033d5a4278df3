/*
 * Recolours pixels through a three-dimensional table. The constructor checks the table once,
 * `apply` refuses to run without that check passed, and `axis` finds for each component the two
 * grid entries to mix and their shares.
 */
#include "platform/images/ColorCubeFilter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::images {
namespace {

constexpr std::size_t kMinDimension = 2;
constexpr std::size_t kMaxDimension = 128;

struct Axis {
  std::size_t low;
  std::size_t high;
  float weight;
};

Axis axis(std::uint8_t component, std::size_t dimension) {
  // With dimension 4, component 51 gives 0.8: entries 0 and 1, weight 0.8. Component 204 gives
  // 3.2, clamped to 3: entry 3 twice, weight 0.
  const float position = component / 255.0f * static_cast<float>(dimension);
  const float top = static_cast<float>(dimension - 1);
  const float clamped = std::min(position, top);
  const auto low = static_cast<std::size_t>(std::floor(clamped));
  return {low, std::min(low + 1, dimension - 1), clamped - static_cast<float>(low)};
}

std::uint8_t toByte(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

ColorCubeFilter::ColorCubeFilter(std::size_t dimension, std::vector<float> cube)
    : dimension_(dimension), cube_(std::move(cube)) {
  // The dimension's limits are tested first, so the product stays small. The size is read from
  // `cube_` because the parameter has been moved from.
  valid_ = dimension >= kMinDimension && dimension <= kMaxDimension &&
           cube_.size() == dimension * dimension * dimension * 4;
}

std::optional<RGBAPixels> ColorCubeFilter::apply(const RGBAPixels& input) const {
  if (!valid_ || input.bytes.size() != std::size_t{input.width} * input.height * 4) return std::nullopt;
  RGBAPixels output = input;
  const std::size_t n = dimension_;
  for (std::size_t i = 0; i < input.bytes.size(); i += 4) {
    const Axis r = axis(input.bytes[i], n), g = axis(input.bytes[i + 1], n), b = axis(input.bytes[i + 2], n);
    std::array<float, 4> mixed{};
    for (int corner = 0; corner < 8; ++corner) {
      // Bits 0, 1 and 2 choose the high entry for red, green and blue: corner 5 is red high, green
      // low, blue high. The eight weights add up to 1.
      const bool rh = corner & 1, gh = corner & 2, bh = corner & 4;
      const float weight = (rh ? r.weight : 1 - r.weight) * (gh ? g.weight : 1 - g.weight) *
                           (bh ? b.weight : 1 - b.weight);
      if (weight == 0) continue;
      const std::size_t index =
          (((bh ? b.high : b.low) * n + (gh ? g.high : g.low)) * n + (rh ? r.high : r.low)) * 4;
      for (int c = 0; c < 4; ++c) mixed[c] += weight * cube_[index + c];
    }
    output.bytes[i] = toByte(mixed[0]);
    output.bytes[i + 1] = toByte(mixed[1]);
    output.bytes[i + 2] = toByte(mixed[2]);
    output.bytes[i + 3] = toByte(input.bytes[i + 3] / 255.0f * mixed[3]);
  }
  return output;
}

}  // namespace platform::images
