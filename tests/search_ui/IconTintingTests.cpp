#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/images/RGBAPixels.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/Utils/ColorExtensions.h"
#include "search_ui/Utils/KSHSVAndRGBColorConverter.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::KSHSVAndRGBColorConverter;

class IconTintingTest : public SearchKitFixture {
 protected:
  IconTintingTest() { KSHSVAndRGBColorConverter::sharedInstance().reset(); }
  ~IconTintingTest() override { KSHSVAndRGBColorConverter::sharedInstance().reset(); }

  static void startWithThemeColor(const ui::Color& color) {
    startKit(searchkit::SearchKitBuildType::unspecified);
    searchkit::KeloSearchKit::sharedInstance()->searchKitConfig()->setSearchKitThemeColor(color);
  }
};

struct CubeEntryCase {
  float target;
  std::array<int, 3> grid;
  std::array<float, 3> expected;
};

// Expected entries from Python's colorsys: rgb_to_hsv of the grid colour; inside the band
// 175°..235° hsv_to_rgb(h - (205/360 - target)), or (m, m, m) when that hue leaves [0, 1).
const std::vector<CubeEntryCase> kCubeEntryCases = {
    {0.5f, {0, 12, 11}, {0.000000f, 0.187500f, 0.093750f}},   // hue exactly 175°: moved
    {0.5f, {0, 1, 12}, {0.000000f, 0.093750f, 0.187500f}},    // hue exactly 235°: moved
    {0.5f, {0, 5, 60}, {0.000000f, 0.468750f, 0.937500f}},
    {0.5f, {0, 12, 10}, {0.000000f, 0.187500f, 0.156250f}},   // 170°: kept
    {0.5f, {0, 1, 13}, {0.000000f, 0.015625f, 0.203125f}},    // 235.4°: kept
    {0.5f, {32, 32, 32}, {0.500000f, 0.500000f, 0.500000f}},  // greys keep hue 0: kept
    {0.5f, {63, 63, 63}, {0.984375f, 0.984375f, 0.984375f}},
    {0.0f, {0, 32, 48}, {0.750000f, 0.000000f, 0.000000f}},   // target 0: all to hue 0
    {0.0f, {10, 40, 50}, {0.781250f, 0.156250f, 0.156250f}},
    {0.05f, {16, 48, 48}, {0.250000f, 0.250000f, 0.250000f}},  // shifted below 0: grey
    {0.95f, {16, 20, 63}, {0.250000f, 0.250000f, 0.250000f}},  // shifted to 1 or more: grey
    {0.3f, {20, 40, 60}, {0.385417f, 0.937500f, 0.312500f}},
};

TEST_F(IconTintingTest, CubeMovesTheBandToTheTargetHueAsAnIndependentConversionDoes) {
  float lastTarget = -1;
  std::vector<float> cube;
  for (const auto& c : kCubeEntryCases) {
    if (c.target != lastTarget) cube = KSHSVAndRGBColorConverter::colorCube(60, 205, lastTarget = c.target);
    ASSERT_EQ(cube.size(), 64U * 64 * 64 * 4);
    const std::size_t index = ((std::size_t(c.grid[2]) * 64 + c.grid[1]) * 64 + c.grid[0]) * 4;
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(cube[index + i], c.expected[i], 1e-5) << c.target << " at " << c.grid[0] << "," << c.grid[1] << ","
                                                        << c.grid[2] << " component " << i;
    EXPECT_EQ(cube[index + 3], 1.0f);
  }
}

TEST_F(IconTintingTest, ModuleNumbersPickTheirSlotAndAnyOtherTheRequestIcon) {
  auto& converter = KSHSVAndRGBColorConverter::sharedInstance();
  const auto marker = [](const char* name) { return ui::Image::make(name, {1, 1}); };
  converter.setHelpaRequestImage(marker("request"));
  converter.setHelpaKnowlegeBaseImage(marker("knowledge"));
  converter.setHelpaContactsImage(marker("contacts"));
  converter.setHelpaAccountsImage(marker("accounts"));
  const std::vector<std::pair<int, std::string>> modules = {{1, "request"},  {2, "knowledge"}, {3, "contacts"},
                                                            {4, "accounts"}, {0, "request"},   {5, "request"},
                                                            {-1, "request"}};
  for (const auto& [module, name] : modules) {
    const auto image = converter.getColorConvertedHSVImageFor(module);
    ASSERT_TRUE(image && image->name()) << module;
    EXPECT_EQ(*image->name(), name) << module;
  }
}

TEST_F(IconTintingTest, RebuildReplacesAllSixSlotsAndReadsDoNotBuildAgain) {
  startWithThemeColor(searchkit::colorFromRGB(0x80E080));
  auto& converter = KSHSVAndRGBColorConverter::sharedInstance();
  using Getter = KSHSVAndRGBColorConverter::ImagePtr (KSHSVAndRGBColorConverter::*)();
  const std::vector<Getter> slots = {
      &KSHSVAndRGBColorConverter::HelpaContactsImage,     &KSHSVAndRGBColorConverter::HelpaAccountsImage,
      &KSHSVAndRGBColorConverter::HelpaKnowlegeBaseImage, &KSHSVAndRGBColorConverter::HelpaRequestImage,
      &KSHSVAndRGBColorConverter::LorraResultImage,       &KSHSVAndRGBColorConverter::jabbroResultImage};
  std::vector<KSHSVAndRGBColorConverter::ImagePtr> before;
  for (const auto slot : slots) before.push_back((converter.*slot)());

  KSHSVAndRGBColorConverter::recreateResultSetImages();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const auto rebuilt = (converter.*slots[i])();
    ASSERT_TRUE(rebuilt) << i;
    EXPECT_NE(rebuilt, before[i]) << i;
    EXPECT_EQ(rebuilt->size(), (ui::Size{60, 60})) << i;
    EXPECT_EQ((converter.*slots[i])(), rebuilt) << i;
  }
  EXPECT_EQ(converter.getColorConvertedHSVImageFor(3), (converter.*slots[0])());
}

TEST_F(IconTintingTest, BundleIconTakesTheDarkenedThemeHuePixelByPixel) {
  // 0x80E080 darkened by 30% is (0.2, 0.58, 0.2): hue 120°, so the band's blues move by -85°.
  startWithThemeColor(searchkit::colorFromRGB(0x80E080));
  const auto original = ui::Image::named("searchsdk-helpa-contacts", searchkit::KeloSearchKit::frameworkBundle());
  const auto tinted = KSHSVAndRGBColorConverter::createHSVColorConvertedImageFor("searchsdk-helpa-contacts");
  ASSERT_TRUE(original && tinted);
  const auto in = platform::images::RGBAPixels::decodePNG(original->data());
  const auto out = platform::images::RGBAPixels::decodePNG(tinted->data());
  ASSERT_TRUE(in && out);
  ASSERT_EQ(in->bytes.size(), out->bytes.size());
  int moved = 0;
  for (std::size_t i = 0; i < in->bytes.size(); i += 4) {
    ASSERT_EQ(out->bytes[i + 3], in->bytes[i + 3]) << "alpha at " << i / 4;
    if (in->bytes[i + 3] == 0) continue;
    const auto colour = [](const std::vector<std::uint8_t>& bytes, std::size_t at) {
      return *ui::Color::rgba(bytes[at] / 255.0, bytes[at + 1] / 255.0, bytes[at + 2] / 255.0).hsbComponents();
    };
    const auto from = colour(in->bytes, i);
    const auto to = colour(out->bytes, i);
    if (from.saturation < 0.05) {
      // The cube's grid ends at 63/64, where white lands.
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(out->bytes[i + c], std::min<int>(in->bytes[i + c], 251), 1) << "white at " << i / 4;
      continue;
    }
    ++moved;
    EXPECT_NEAR(to.hue * 360, from.hue * 360 - 85, 4) << "pixel " << i / 4;
    EXPECT_NEAR(to.saturation, from.saturation, 0.05) << "pixel " << i / 4;
    EXPECT_NEAR(to.brightness, from.brightness, 0.03) << "pixel " << i / 4;
  }
  EXPECT_GT(moved, 1000);
}

TEST_F(IconTintingTest, ThemeColourWithoutRgbKeepsTheIconAndAMissingIconGivesNothing) {
  startWithThemeColor(ui::Color::patternImage("stripes"));
  const auto kept = KSHSVAndRGBColorConverter::createHSVColorConvertedImageFor("searchsdk-lorra");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->data(),
            ui::Image::named("searchsdk-lorra", searchkit::KeloSearchKit::frameworkBundle())->data());
  EXPECT_FALSE(KSHSVAndRGBColorConverter::createHSVColorConvertedImageFor("searchsdk-no-such-icon"));
  const auto unreadable = ui::Image::make("drawn", {2, 2});
  EXPECT_EQ(KSHSVAndRGBColorConverter::getHSVConvertedImageFor(unreadable, 60, 205, 0.3f), unreadable);
}

TEST_F(IconTintingTest, PrefillOnTheUtilityQueueMeetsMainQueueReadsAndARebuild) {
  startWithThemeColor(searchkit::colorFromRGB(0x80E080));
  auto& converter = KSHSVAndRGBColorConverter::sharedInstance();
  KSHSVAndRGBColorConverter::createRequeredThemeResultImageObjects();
  const auto lorra = converter.LorraResultImage();
  KSHSVAndRGBColorConverter::recreateResultSetImages();
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_TRUE(lorra);
  for (int module = 1; module <= 4; ++module) EXPECT_TRUE(converter.getColorConvertedHSVImageFor(module));
  EXPECT_TRUE(converter.jabbroResultImage());
}

}  // namespace
}  // namespace searchkittest
