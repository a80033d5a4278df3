/*
 * Checks the default colours, flags and title font of a navigation bar configuration, and that
 * values set by a caller take their place. The title font is settled by its first read: it depends
 * on the font configuration the kit holds at that moment and stays the same afterwards. The order
 * of reading, setting and initializing the kit therefore decides what a test sees.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/Font.h"
#include "search_ui/KSFontConfig.h"
#include "search_ui/KSNavigationbarConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/Utils/ColorExtensions.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;

using NavigationbarConfigTest = SearchKitFixture;

TEST_F(NavigationbarConfigTest, FreshConfigAnswersTheDefaultsAtFirstRead) {
  searchkit::KSNavigationbarConfig bar;
  EXPECT_TRUE(bar.backButtonAvailability());
  EXPECT_TRUE(bar.isLightStatusbarStyle());
  EXPECT_FALSE(bar.navigationBarTranslucent());
  EXPECT_EQ(bar.navigationBarButtonTintColor(), ui::Color::white());
  EXPECT_EQ(bar.navigationTitleColor(), ui::Color::white());
  EXPECT_EQ(bar.navigationBarTintColor().light, searchkit::colorFromRGB(0x3D9AF0));
  EXPECT_EQ(bar.navigationBarTintColor().dark, ui::Color::black());
  EXPECT_EQ(bar.navigationTitleFont(), ui::Font::systemFont(17).withSize(20));
}

// The setters run before the first getter, so a getter that fills in a default must leave a set
// value alone, false included: backButtonAvailability answers true when nothing was set.
TEST_F(NavigationbarConfigTest, ValueSetBeforeTheFirstReadStays) {
  searchkit::KSNavigationbarConfig bar;
  bar.setBackButtonAvailability(false);
  bar.setNavigationBarTranslucent(true);
  bar.setNavigationBarTintColor(searchkit::KSDynamicColor(ui::Color::red(), ui::Color::green()));
  bar.setNavigationTitleFont(ui::Font::boldSystemFont(11));
  EXPECT_FALSE(bar.backButtonAvailability());
  EXPECT_TRUE(bar.navigationBarTranslucent());
  EXPECT_EQ(bar.navigationBarTintColor().dark, ui::Color::green());
  EXPECT_EQ(bar.navigationTitleFont(), ui::Font::boldSystemFont(11));
}

TEST_F(NavigationbarConfigTest, TitleFontTakesTheHostRegularFontOfItsFirstReadAndKeepsIt) {
  // Read before the kit gets its configuration, so this font is settled without the host's font
  // name and must survive the initialization below.
  auto early = std::make_shared<searchkit::KSNavigationbarConfig>();
  const auto before = early->navigationTitleFont();

  auto config = std::make_shared<searchkit::SearchKitConfig>();
  auto fonts = std::make_shared<searchkit::KSFontConfig>();
  fonts->regularFontName = "NoSuchFace-Regular";
  config->setFontConfig(fonts);
  searchkit::KeloSearchKit::sharedInstance()->initialize(config, searchkit::SearchKitBuildType::unspecified);

  EXPECT_EQ(early->navigationTitleFont(), before);
  // A face no font has falls back to the system font, resized to 20.
  searchkit::KSNavigationbarConfig late;
  EXPECT_EQ(late.navigationTitleFont(), ui::Font::systemFont(20));
}

}  // namespace
}  // namespace searchkittest
