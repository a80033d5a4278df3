// PNG images, as image files and downloads bring them, brought to RGBA pixels.
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "platform/images/RGBAPixels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto pixels = platform::images::RGBAPixels::decodePNG(keyvantfuzz::dataOf(data, size));
  if (!pixels) return 0;
  if (pixels->width == 0 || pixels->height == 0 || pixels->bytes.size() != std::size_t{pixels->width} * pixels->height * 4)
    std::abort();
  // What decodes encodes again and reads back the same pixels.
  const auto again = platform::images::RGBAPixels::decodePNG(pixels->encodePNG());
  if (!again || again->bytes != pixels->bytes) std::abort();
  return 0;
}
