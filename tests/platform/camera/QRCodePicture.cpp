/*
 * Draws texts as QR codes in a Netpbm picture. Each text becomes a square grid of modules through
 * libqrencode, the grids are scaled and placed left to right in one dark-or-light raster, and the
 * two public functions write that raster out with their own header and pixel bytes. Layout is
 * counted in modules and turned into pixels last.
 */
#include "tests/platform/camera/QRCodePicture.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace cameratest {
namespace {

constexpr int kModulePixels = 4;
// The light margin a QR code needs to be found; neighbouring codes share one.
constexpr int kQuietModules = 4;

struct Modules {
  int width = 0;
  std::vector<bool> dark;
};

Modules encode(const std::string& text) {
  // Version 0 lets the library pick the smallest symbol that fits, and its result must be released
  // with QRcode_free.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M),
                                                       &QRcode_free);
  if (!code) throw std::runtime_error("libqrencode could not encode " + text);
  Modules modules{code->width, std::vector<bool>(static_cast<std::size_t>(code->width * code->width))};
  // Only the lowest bit says dark; the others describe the module's role.
  for (std::size_t i = 0; i < modules.dark.size(); ++i) modules.dark[i] = (code->data[i] & 1) != 0;
  return modules;
}

// Whether each pixel is dark, row by row, and the picture's size.
struct Raster {
  int width = 0;
  int height = 0;
  std::vector<bool> dark;
};

Raster draw(const std::vector<std::string>& texts) {
  std::vector<Modules> codes;
  // Begins with the left margin. Two codes 25 modules wide give 4 + 29 + 29 = 62 modules, or 248
  // pixels.
  int widthModules = kQuietModules;
  int heightModules = 0;
  for (const auto& text : texts) {
    codes.push_back(encode(text));
    widthModules += codes.back().width + kQuietModules;
    heightModules = std::max(heightModules, codes.back().width + 2 * kQuietModules);
  }
  Raster raster{widthModules * kModulePixels, heightModules * kModulePixels, {}};
  raster.dark.resize(static_cast<std::size_t>(raster.width * raster.height));
  int left = kQuietModules;
  for (const auto& code : codes) {
    for (int row = 0; row < code.width; ++row) {
      for (int column = 0; column < code.width; ++column) {
        if (!code.dark[static_cast<std::size_t>(row * code.width + column)]) continue;
        for (int dy = 0; dy < kModulePixels; ++dy) {
          for (int dx = 0; dx < kModulePixels; ++dx) {
            const int y = (kQuietModules + row) * kModulePixels + dy;
            const int x = (left + column) * kModulePixels + dx;
            raster.dark[static_cast<std::size_t>(y * raster.width + x)] = true;
          }
        }
      }
    }
    left += code.width + kQuietModules;
  }
  return raster;
}

// Exactly one newline follows 255; any further byte would count as raster.
std::string header(const char* magic, const Raster& raster) {
  return std::string(magic) + "\n# made for a test\n" + std::to_string(raster.width) + " " +
         std::to_string(raster.height) + "\n255\n";
}

}  // namespace

std::string QRCodePicture::greyMap(const std::vector<std::string>& texts) {
  const auto raster = draw(texts);
  std::string picture = header("P5", raster);
  for (const bool dark : raster.dark) picture.push_back(static_cast<char>(dark ? 0 : 255));
  return picture;
}

std::string QRCodePicture::pixelMap(const std::vector<std::string>& texts) {
  const auto raster = draw(texts);
  std::string picture = header("P6", raster);
  for (const bool dark : raster.dark) {
    // The luminances are about 37 and 241, so contrast survives the conversion to grey.
    for (const int channel : dark ? std::vector<int>{20, 30, 120} : std::vector<int>{250, 245, 200}) {
      picture.push_back(static_cast<char>(channel));
    }
  }
  return picture;
}

}  // namespace cameratest
