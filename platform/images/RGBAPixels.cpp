/*
 * Converts between encoded images and plain RGBA bytes, using libpng's simplified interface for
 * PNG and the platform's decoder for JPEG. `of` and `decode` lead to `decodePNG` first, with JPEG
 * as the second try.
 */
#include "platform/images/RGBAPixels.h"

#include <png.h>

#include <cstring>

#include "platform/ui/Image.h"
#include "platform/ui/ImageDecoding.h"

namespace platform::images {
namespace {

// PNG images larger than this are refused rather than allocated.
constexpr std::uint32_t kMaxSide = 16384;

}  // namespace

std::optional<RGBAPixels> RGBAPixels::decodePNG(const Data& png) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng requires the structure zeroed and its version set before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return std::nullopt;
  // The header alone has been read here, so oversized images are turned away before any pixel
  // memory is taken. Leaving early means releasing the reader by hand.
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return std::nullopt;
  }
  // Must come before `PNG_IMAGE_SIZE`, which computes the buffer from this format.
  image.format = PNG_FORMAT_RGBA;
  RGBAPixels pixels{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, pixels.bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return pixels;
}

Data RGBAPixels::encodePNG() const {
  // libpng reads width × height × 4 bytes without knowing the vector's length.
  if (width == 0 || height == 0 || bytes.size() != std::size_t{width} * height * 4) return {};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // A null buffer makes this pass only measure the size; the second one writes.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, bytes.data(), 0, nullptr)) return {};
  Data out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, bytes.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

std::optional<RGBAPixels> RGBAPixels::decode(const Data& bytes) {
  if (auto png = decodePNG(bytes)) return png;
  auto jpeg = ui::decodeJPEGRows(bytes);
  if (!jpeg || jpeg->width == 0 || jpeg->height == 0) return std::nullopt;
  RGBAPixels pixels{jpeg->width, jpeg->height, {}};
  // Three bytes become four: 6 bytes of RGB make 8 of RGBA.
  pixels.bytes.resize(jpeg->rgb.size() / 3 * 4);
  auto* pixel = pixels.bytes.data();
  for (std::size_t i = 0; i + 2 < jpeg->rgb.size(); i += 3) {
    *pixel++ = jpeg->rgb[i];
    *pixel++ = jpeg->rgb[i + 1];
    *pixel++ = jpeg->rgb[i + 2];
    *pixel++ = 255;
  }
  return pixels;
}

std::optional<RGBAPixels> RGBAPixels::of(const ui::Image& image) { return decode(image.data()); }

std::array<std::uint8_t, 4> RGBAPixels::pixel(std::uint32_t x, std::uint32_t y) const {
  // At width 4, pixel (2, 1) starts at byte (4 + 2) × 4 = 24. Nothing checks the range.
  const auto at = (static_cast<std::size_t>(y) * width + x) * 4;
  return {bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
}

}  // namespace platform::images
