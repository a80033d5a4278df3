/*
 * Turns the bytes of a binary P5 or P6 file into one luminance byte per pixel. The header reader
 * moves a single position forward, so width, height, maximum and raster must be asked for in that
 * order. The sizes are checked before pixels are allocated or read; then samples are scaled to
 * 0..255 and colours are weighted into grey.
 */
#include "platform/camera/NetpbmImage.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace platform::camera {
namespace {

// Reads the header's fields: numbers separated by whitespace, with "#" comments up to the end of
// a line.
class HeaderReader {
 public:
  explicit HeaderReader(std::string_view bytes) : bytes_(bytes) {}

  std::optional<std::uint64_t> number() {
    skipSeparators();
    std::uint64_t value = 0;
    std::size_t digits = 0;
    while (position_ < bytes_.size() && std::isdigit(static_cast<unsigned char>(bytes_[position_])) != 0) {
      value = value * 10 + static_cast<std::uint64_t>(bytes_[position_] - '0');
      // Nine digits pass and a tenth fails the read. The value therefore cannot overflow, and the
      // product of two such numbers, below 10^18, still fits in 64 bits.
      if (++digits > 9) return std::nullopt;
      ++position_;
    }
    if (digits == 0) return std::nullopt;
    return value;
  }

  // The raster begins after exactly one whitespace character.
  std::optional<std::string_view> raster() {
    if (position_ >= bytes_.size() || std::isspace(static_cast<unsigned char>(bytes_[position_])) == 0) {
      return std::nullopt;
    }
    return bytes_.substr(position_ + 1);
  }

 private:
  void skipSeparators() {
    while (position_ < bytes_.size()) {
      if (bytes_[position_] == '#') {
        while (position_ < bytes_.size() && bytes_[position_] != '\n') ++position_;
      } else if (std::isspace(static_cast<unsigned char>(bytes_[position_])) != 0) {
        ++position_;
      } else {
        return;
      }
    }
  }

  std::string_view bytes_;
  std::size_t position_ = 0;
};

}  // namespace

std::optional<NetpbmImage> NetpbmImage::read(std::string_view bytes) {
  if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6')) return std::nullopt;
  const unsigned channels = bytes[1] == '5' ? 1 : 3;
  HeaderReader header(bytes.substr(2));
  const auto width = header.number();
  const auto height = header.number();
  const auto maximum = header.number();
  if (!width || !height || !maximum || *width == 0 || *height == 0 || *maximum == 0 || *maximum > 65535) {
    return std::nullopt;
  }
  const std::uint64_t pixels = *width * *height;
  if (pixels > kMaximumPixels) return std::nullopt;
  const unsigned sampleBytes = *maximum > 255 ? 2 : 1;
  const auto raster = header.raster();
  // Bytes beyond the needed raster are accepted and ignored; a P6 picture of 2 by 2 pixels with
  // maximum 255 needs 2 * 2 * 3 * 1 = 12.
  if (!raster || raster->size() < pixels * channels * sampleBytes) return std::nullopt;

  const auto sample = [&](std::uint64_t index) -> std::uint64_t {
    const auto* at = reinterpret_cast<const unsigned char*>(raster->data()) + index * sampleBytes;
    // Two-byte samples are stored high byte first.
    const std::uint64_t value = sampleBytes == 2 ? (std::uint64_t{at[0]} << 8) | at[1] : at[0];
    // Capping at the maximum keeps the result within a byte. With a maximum of 15, a sample of 7
    // gives 7 * 255 / 15 = 119, and a stray 20 counts as 15 and gives 255.
    return std::min<std::uint64_t>(value, *maximum) * 255 / *maximum;
  };
  std::vector<std::uint8_t> luminance(pixels);
  for (std::uint64_t pixel = 0; pixel < pixels; ++pixel) {
    const auto first = pixel * channels;
    // The weights add up to 1000, so grey stays within 0..255: pure red gives 299 * 255 / 1000 =
    // 76, and white stays 255.
    const auto grey = channels == 1
                          ? sample(first)
                          : (299 * sample(first) + 587 * sample(first + 1) + 114 * sample(first + 2)) / 1000;
    luminance[pixel] = static_cast<std::uint8_t>(grey);
  }
  return NetpbmImage(static_cast<unsigned>(*width), static_cast<unsigned>(*height), std::move(luminance));
}

}  // namespace platform::camera
