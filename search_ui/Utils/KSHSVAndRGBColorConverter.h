#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Image.h"

namespace platform::images {
class ColorCubeFilter;
}

namespace searchkit {

// Repaints the six result icons whose blues (hues 175° to 235°) follow the host's theme colour,
// and keeps them. Slots may be read on the main queue while the pre-fill task fills them.
class KSHSVAndRGBColorConverter {
 public:
  using ImagePtr = std::shared_ptr<const platform::ui::Image>;

  static KSHSVAndRGBColorConverter& sharedInstance();

  // Fills every empty slot on the utility queue, in the theme colour of the moment of the call.
  static void createRequeredThemeResultImageObjects();
  // Rebuilds all six slots on the calling thread, each new icon replacing the old.
  static void recreateResultSetImages();
  // The bundle icon of that name in the current theme colour; kept nowhere. Absent when the
  // bundle has no such icon; the icon itself when the theme colour has no red, green and blue.
  static ImagePtr createHSVColorConvertedImageFor(const std::string& imageName);

  ImagePtr HelpaContactsImage();
  void setHelpaContactsImage(ImagePtr image);
  ImagePtr HelpaAccountsImage();
  void setHelpaAccountsImage(ImagePtr image);
  ImagePtr HelpaKnowlegeBaseImage();
  void setHelpaKnowlegeBaseImage(ImagePtr image);
  ImagePtr HelpaRequestImage();
  void setHelpaRequestImage(ImagePtr image);
  ImagePtr LorraResultImage();
  void setLorraResultImage(ImagePtr image);
  ImagePtr jabbroResultImage();
  void setJabbroResultImage(ImagePtr image);

  // 1 request, 2 knowledge base, 3 contacts, 4 accounts; any other number the request icon.
  ImagePtr getColorConvertedHSVImageFor(int helpaModule);

  // From a hue sector value H (0 to 6) with saturation and brightness; any H outside [0, 6)
  // gives black, so that the cube turns such colours grey.
  static std::array<float, 3> HSVtoRGB(float h, float s, float v);
  // The 64³ RGBA cube moving the band of `hueRange` degrees around `defaultHue` degrees to
  // `targetHue` (0 to 1), keeping saturation and brightness; colours outside stay as they are.
  static std::vector<float> colorCube(float hueRange, float defaultHue, float targetHue);
  // The image through that cube; the image itself when it has no pixels to filter.
  static ImagePtr getHSVConvertedImageFor(const ImagePtr& image, float hueRange, float defaultHue, float targetHue);

  // Empties every slot and the kept cube, for tests.
  void reset();

  enum class Slot { contacts, accounts, knowledgeBase, request, lorra, jabbroGroup };

 private:
  KSHSVAndRGBColorConverter() = default;

  ImagePtr slot(Slot which);
  ImagePtr fill(Slot which, std::optional<float> targetHue);
  void store(Slot which, ImagePtr image);
  // The filter of that cube. Every icon of a theme colour takes the same one: the last is kept.
  std::shared_ptr<const platform::images::ColorCubeFilter> cubeFilter(float hueRange, float defaultHue,
                                                                      float targetHue);

  std::mutex mutex_;
  std::array<ImagePtr, 6> slots_;
  std::array<float, 3> filterKey_{};
  std::shared_ptr<const platform::images::ColorCubeFilter> filter_;
};

}  // namespace searchkit
