#include "deviceshell/ShellPhotos.h"

#include <array>
#include <cstdint>
#include <string>

#include "platform/images/RGBAPixels.h"
#include "platform/photos/PhotoLibrary.h"

namespace deviceshell {
namespace {

constexpr double kSecondsPerDay = 86400;

struct SamplePhoto {
  const char* filename;
  std::uint32_t width;
  std::uint32_t height;
  std::array<std::uint8_t, 3> colour;
};

// Landscape, portrait and square, so that fitting shows in each direction.
constexpr SamplePhoto kSamples[] = {
    {"IMG_0001.PNG", 400, 300, {40, 120, 200}},
    {"IMG_0002.PNG", 300, 400, {220, 90, 60}},
    {"IMG_0003.PNG", 320, 320, {70, 170, 90}},
};

// A photo in one colour with a lighter diagonal, so that scaling and pixellation can be seen.
platform::Data samplePicture(const SamplePhoto& sample) {
  platform::images::RGBAPixels pixels{sample.width, sample.height, {}};
  pixels.bytes.resize(std::size_t{sample.width} * sample.height * 4);
  auto* pixel = pixels.bytes.data();
  for (std::uint32_t y = 0; y < sample.height; ++y) {
    for (std::uint32_t x = 0; x < sample.width; ++x) {
      const bool stripe = (x + y) % 40 < 8;
      for (const auto channel : sample.colour) {
        *pixel++ = stripe ? static_cast<std::uint8_t>(255 - (255 - channel) / 3) : channel;
      }
      *pixel++ = 255;
    }
  }
  return pixels.encodePNG();
}

}  // namespace

void ShellPhotos::seed(double nowSeconds) {
  auto& library = platform::photos::PhotoLibrary::shared();
  library.setAuthorizationAnswer(platform::photos::AuthorizationStatus::authorized);
  double taken = nowSeconds - kSecondsPerDay * std::size(kSamples);
  for (const auto& sample : kSamples) {
    // Drawn when first read: most runs never open the picker, and encoding is most of the seeding.
    library.addDrawnPhoto(sample.filename, [&sample] { return samplePicture(sample); }, taken,
                          std::string("file:///DCIM/") + sample.filename);
    taken += kSecondsPerDay;
  }
}

void ShellPhotos::clear() { platform::photos::PhotoLibrary::reset(); }

}  // namespace deviceshell
