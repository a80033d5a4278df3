#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/Application.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/SearchKitConstants.h"
#include "search_ui/KSFontConfig.h"
#include "search_ui/KSNavigationbarConfig.h"
#include "search_ui/KSThemeConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ColorExtensions.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SystemVersion.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::ColorConstants;
using searchkit::SearchKitConstants;
using Components = ui::Color::Components;

constexpr double kTolerance = 1e-9;
const ui::TraitCollection kLight{ui::UserInterfaceStyle::light};
const ui::TraitCollection kDark{ui::UserInterfaceStyle::dark};

Components rgb(std::uint32_t value) { return searchkit::colorFromRGB(value).components(); }
Components white(double level) { return ui::Color::withWhite(level).components(); }

void expectNear(const Components& actual, const Components& expected, const std::string& what) {
  EXPECT_NEAR(actual.red, expected.red, kTolerance) << what;
  EXPECT_NEAR(actual.green, expected.green, kTolerance) << what;
  EXPECT_NEAR(actual.blue, expected.blue, kTolerance) << what;
  EXPECT_NEAR(actual.alpha, expected.alpha, kTolerance) << what;
}

Components raised(const Components& c, double by) {
  return {std::min(c.red + by, 1.0), std::min(c.green + by, 1.0), std::min(c.blue + by, 1.0), c.alpha};
}

class ColorPaletteTest : public SearchKitFixture {
 protected:
  ColorPaletteTest() { ui::Application::shared().reset(); }
  ~ColorPaletteTest() override {
    searchkit::ThemeService::sharedInstance().setTheme(
        std::make_shared<searchkit::ThemeService::NormalTheme>());
    ui::Application::shared().reset();
  }
};

struct ComponentColorCase {
  std::string name;
  std::function<ui::Color()> color;
  Components light;
  Components dark;
  // A light side taken from the card colour keeps following the appearance on any system.
  bool lightSideIsCard = false;
};

const Components kCardLight = rgb(0xF1F1F1);
const Components kCardDark = rgb(0x242424);
const Components kButtonLight = rgb(0x3D9AF0);
const Components kButtonDark = rgb(0xC48500);
const Components kTheme = rgb(0x5DA5F8);

std::vector<ComponentColorCase> componentColorCases() {
  using CC = ColorConstants;
  return {
      {"card", CC::ResultVC::ResultCell::CardViewbackgroundColor, kCardLight, kCardDark, true},
      {"settings table", CC::SettingsVC::TableViewbackgroundColor, kCardLight, kCardDark, true},
      {"separator", CC::Components::SeparatorLine::BackgroundColor, rgb(0xF1F1F1), rgb(0x6A6A6A)},
      {"callout action background", CC::Components::CalloutActionView::backgrundColor, white(1), kCardDark},
      {"callout action tint", CC::Components::CalloutActionView::tintColor, kButtonLight, kButtonDark},
      {"button tint", CC::Components::buttonTintColor::tintColor, kButtonLight, kButtonDark},
      {"icon tint", CC::Components::IconTintColor::tintColor, kButtonLight, white(0.5)},
      {"alert text", CC::Components::AlertView::textColor, white(0), white(1)},
      {"alert dismiss", CC::Components::AlertView::dismissButtonColor, white(0.5), white(1)},
      {"alert tint", CC::Components::AlertView::tintColor, kTheme, kButtonDark},
      {"shimmer", CC::Components::ShimmerView::BackgroundColor, kCardLight, kCardDark},
      {"clear button", CC::Components::ClearButton::tintColor, white(0.5), white(1)},
      {"voice button", CC::Components::VoiceButton::tintColor, white(1.0 / 3.0), white(1)},
      {"navigation bar", CC::Components::NavigationBar::BackgroundColor, kButtonLight, white(0)},
      {"search bar", CC::Components::SearchBar::backgroundColor, white(1), kCardDark},
      {"mention search bar", CC::Components::SearchBar::resultVCSearchbarAtMensionBGCOlor, kCardLight,
       white(0), true},
      {"staffa meta view", CC::CalloutVC::Staffa::MetaView::BGColor, kCardLight, kCardDark},
      {"callout header", CC::CalloutVC::HeaderView::BackgroundColor, kCardLight, kCardDark},
      {"result image background", CC::ResultVC::ResultCell::ImageView::BackgroundColor, rgb(0xF9F9F9),
       kCardDark},
      {"result image border", CC::ResultVC::ResultCell::ImageView::BorderColor, rgb(0xD9D9D9), rgb(0x6A6A6A)},
      // Read in the light appearance, the card colour raised by 30 is white.
      {"result highlight", CC::ResultVC::ResultCell::ResultHighlightColor, rgb(0xE2E0E0), white(1)},
      {"long-press meta view", CC::ResultVC::LongPressAlertMetaView::BackgroundColor, white(1), kCardDark},
      {"tab strip", CC::ResultVC::TabBarView::BackGroundColor, kButtonLight, white(0)},
      {"tab selection indicator", CC::ResultVC::TabBarView::SelectionIndicatorColor, kButtonLight, white(1)},
      {"tab selected text", CC::ResultVC::TabBarView::SelectedCellTextColor, white(1), white(0)},
      {"tab text", CC::ResultVC::TabBarView::NonSelectedCellTextColor, white(1), white(1)},
      {"gradient top", CC::SuggestionVC::Gradient::TopColor, raised(kTheme, 0.15), raised(kTheme, 0.15)},
      {"gradient bottom", CC::SuggestionVC::Gradient::BottomColor, raised(kTheme, -0.10),
       raised(kTheme, -0.10)},
      {"unselected service", CC::SuggestionVC::UnSelectedStateServiceBgColor, rgb(0xF9F9F9), white(0)},
      {"filter header", CC::FilterVC::HeaderView::BackgroundColor, kCardLight, kCardDark},
  };
}

TEST_F(ColorPaletteTest, EveryComponentColourResolvesToItsSideOfTheDefaultTheme) {
  startKit(searchkit::SearchKitBuildType::unspecified);
  for (const auto& c : componentColorCases()) {
    const auto color = c.color();
    expectNear(color.resolved(kLight).components(), c.light, c.name + " light");
    expectNear(color.resolved(kDark).components(), c.dark, c.name + " dark");
  }
}

TEST_F(ColorPaletteTest, BelowSystemThirteenEveryComponentColourIsItsLightSide) {
  startKit(searchkit::SearchKitBuildType::unspecified);
  setSystemVersion("12.4");
  for (const auto& c : componentColorCases()) {
    if (c.lightSideIsCard) continue;
    const auto color = c.color();
    expectNear(color.resolved(kLight).components(), c.light, c.name + " light");
    expectNear(color.resolved(kDark).components(), c.light, c.name + " dark appearance");
  }
}

TEST_F(ColorPaletteTest, SelectedServiceRowIsTheLighterThemeColourAndTheLighterDarkButtonTint) {
  startKit(searchkit::SearchKitBuildType::unspecified);
  const auto color = ColorConstants::SettingsVC::SelectedServiceTableBGColor();
  expectNear(color.resolved(kLight).components(),
             searchkit::lighterColor(searchkit::colorFromRGB(0x5DA5F8), 0.5, 0.4).components(), "light");
  expectNear(color.resolved(kDark).components(),
             searchkit::lighterColor(searchkit::colorFromRGB(0xC48500), 0.5, 0.4).components(), "dark");
  EXPECT_NEAR(color.resolved(kDark).components().alpha, 0.4, kTolerance);
}

TEST_F(ColorPaletteTest, HighlightReadInTheDarkAppearanceRaisesTheDarkCardColour) {
  startKit(searchkit::SearchKitBuildType::unspecified);
  ui::Application::shared().setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
  const auto highlight = ColorConstants::ResultVC::ResultCell::ResultHighlightColor();
  expectNear(highlight.resolved(kDark).components(), raised(kCardDark, 0.3), "dark");
  expectNear(highlight.resolved(kLight).components(), rgb(0xE2E0E0), "light");
}

TEST_F(ColorPaletteTest, HostThemeReachesEveryReadButTheCardColourKeepsItsFirstPair) {
  startKit(searchkit::SearchKitBuildType::unspecified);
  const auto card = ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor();
  auto theme = std::make_shared<searchkit::KSThemeConfig>();
  theme->buttonTintColor =
      searchkit::KSDynamicColor(searchkit::colorFromRGB(0x112233), searchkit::colorFromRGB(0x445566));
  theme->CardViewbackgroundColor = searchkit::KSDynamicColor(ui::Color::red(), ui::Color::blue());
  searchkit::KeloSearchKit::sharedInstance()->searchKitConfig()->setSearchKitThemeConfig(theme);

  const auto tint = ColorConstants::Components::buttonTintColor::tintColor();
  expectNear(tint.resolved(kLight).components(), rgb(0x112233), "tint light");
  expectNear(tint.resolved(kDark).components(), rgb(0x445566), "tint dark");
  expectNear(ColorConstants::Components::ShimmerView::BackgroundColor().resolved(kDark).components(),
             ui::Color::blue().components(), "shimmer follows the new pair");
  EXPECT_EQ(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor(), card);
  EXPECT_EQ(ColorConstants::SettingsVC::TableViewbackgroundColor(), card);
}

class FixedBarTheme : public searchkit::ThemeService::NormalTheme {
 public:
  explicit FixedBarTheme(std::optional<ui::Color> bar) : bar_(std::move(bar)) {}
  std::optional<ui::Color> navigationBarTintColor() const override { return bar_; }

 private:
  std::optional<ui::Color> bar_;
};

TEST_F(ColorPaletteTest, TabStripTakesTheThemeBarColourInBothAppearancesElseTheHostBar) {
  startKit(searchkit::SearchKitBuildType::unspecified);
  searchkit::ThemeService::sharedInstance().setTheme(std::make_shared<FixedBarTheme>(ui::Color::red()));
  const auto themed = ColorConstants::ResultVC::TabBarView::BackGroundColor();
  expectNear(themed.resolved(kLight).components(), ui::Color::red().components(), "theme light");
  expectNear(themed.resolved(kDark).components(), ui::Color::red().components(), "theme dark");

  searchkit::ThemeService::sharedInstance().setTheme(std::make_shared<FixedBarTheme>(std::nullopt));
  const auto host = ColorConstants::ResultVC::TabBarView::BackGroundColor();
  expectNear(host.resolved(kLight).components(), kButtonLight, "host light");
  expectNear(host.resolved(kDark).components(), white(0), "host dark");
}

TEST_F(ColorPaletteTest, ColoursReadBeforeStartUpAreThoseOfAFreshConfiguration) {
  expectNear(ColorConstants::Components::buttonTintColor::tintColor().resolved(kDark).components(),
             kButtonDark, "button tint");
  expectNear(ColorConstants::Components::AlertView::tintColor().resolved(kLight).components(), kTheme,
             "alert tint");
}

TEST(ColorPaletteFunctions, RowIdPicksThePaletteColourAndNegativeRemaindersGiveBlack) {
  const std::vector<std::pair<int, Components>> cases = {
      {0, rgb(0x2EA7B7)}, {7, rgb(0xFF8962)},  {8, rgb(0x2EA7B7)}, {9, rgb(0x4CA2DF)},
      {-1, white(0)},     {-8, rgb(0x2EA7B7)}, {-9, white(0)},     {2147483647, rgb(0xFF8962)},
  };
  for (const auto& [row, expected] : cases) {
    expectNear(SearchKitConstants::getRandomColor(row).components(), expected, std::to_string(row));
  }
}

TEST(ColorPaletteFunctions, ListedServicesHaveFixedIconBackgroundsOthersAPaletteColour) {
  using S = searchclient::KSClientServiceNameConstants;
  const std::vector<std::pair<std::string, std::uint32_t>> cases = {
      {S::All, 0xFF8962},       {S::Salix, 0xFF8962},     {S::Blastr, 0xFF8962},    {S::Rolla, 0x2EA7B7},
      {S::Lorra, 0x2EA7B7},     {S::Buildr, 0x2EA7B7},    {S::Staffa, 0x4CA2DF},    {S::Quillo, 0x3C46DB},
      {S::Jabbro, 0x70889B},    {S::Tribo, 0xB247F5},     {S::Documents, 0xF54747}, {S::Helpa, 0x6847F5},
      {S::HelpPages, 0x4CA2DF}, {S::Rereverov, 0x4CA2DF}, {S::Ledgr, 0x3C46DB},     {S::Billr, 0x70889B},
      {S::Chartr, 0xF54747},    {S::Vaulto, 0x6847F5},
  };
  for (const auto& [service, color] : cases) {
    expectNear(SearchKitConstants::getBGColorForAppReorderCell(service).components(), rgb(color), service);
  }
  std::set<std::uint32_t> palette = {0x2EA7B7, 0x4CA2DF, 0x3C46DB, 0x70889B,
                                     0xB247F5, 0xF54747, 0x6847F5, 0xFF8962};
  for (int draw = 0; draw < 20; ++draw) {
    const auto c = SearchKitConstants::getBGColorForAppReorderCell("unlisted").components();
    const auto value = (static_cast<std::uint32_t>(c.red * 255 + 0.5) << 16) |
                       (static_cast<std::uint32_t>(c.green * 255 + 0.5) << 8) |
                       static_cast<std::uint32_t>(c.blue * 255 + 0.5);
    EXPECT_TRUE(palette.count(value)) << std::hex << value;
  }
}

TEST(ColorPaletteFunctions, HelpPageApplicationsByExactName) {
  ui::Application::shared().reset();
  const std::vector<std::tuple<std::string, Components, Components>> cases = {
      {"chartr", rgb(0x2EA7B7), rgb(0x2EA7B7)}, {"buildr", rgb(0x2EA7B7), rgb(0x2EA7B7)},
      {"blastr", rgb(0x303030), white(0.5)},    {"ledgr", rgb(0x303030), white(0.5)},
      {"staffa", rgb(0x3C46DB), rgb(0x3C46DB)}, {"salix", rgb(0x70889B), rgb(0x70889B)},
      {"vaulto", rgb(0x6847F5), rgb(0x6847F5)}, {"helpa", rgb(0xFF8962), rgb(0xFF8962)},
      {"Quillo", white(0), white(1)},           {"", white(0), white(1)},
  };
  for (const auto& [name, light, dark] : cases) {
    const auto color = SearchKitConstants::getColorForHelpPage(name);
    expectNear(color.resolved(kLight).components(), light, name + " light");
    expectNear(color.resolved(kDark).components(), dark, name + " dark");
  }
}

TEST(ColorPaletteFunctions, AdjustAddsThePercentageCappedAboveOnlyAndKeepsAlpha) {
  ui::Application::shared().reset();
  const std::vector<std::tuple<Components, double, Components>> cases = {
      {{0.5, 0.2, 0.0, 1}, 30, {0.8, 0.5, 0.3, 1}},
      {{0.9, 0.8, 0.75, 0.5}, 15, {1.0, 0.95, 0.9, 0.5}},
      {{0.05, 0.5, 1.0, 1}, -10, {-0.05, 0.4, 0.9, 1}},
  };
  for (const auto& [from, percent, expected] : cases) {
    const auto adjusted =
        searchkit::adjust(ui::Color::rgba(from.red, from.green, from.blue, from.alpha), percent);
    ASSERT_TRUE(adjusted);
    expectNear(adjusted->components(), expected, std::to_string(percent));
  }
}

TEST(ColorPaletteFunctions, LighterDropsSaturationKeepsHueAndBrightness) {
  ui::Application::shared().reset();
  const std::vector<std::tuple<Components, double, double, Components>> cases = {
      {{1, 0, 0, 1}, 0.5, 0.4, {1, 0.5, 0.5, 0.4}},
      {{0, 0.5, 1, 1}, 0.5, 0.4, {0.5, 0.75, 1, 0.4}},
      // Saturation never goes below 0: a grey.
      {{0.2, 0.4, 0.8, 1}, 2, 0.4, {0.8, 0.8, 0.8, 0.4}},
      // -1 keeps the colour's own alpha.
      {{1, 0, 0, 0.7}, 0.5, -1, {1, 0.5, 0.5, 0.7}},
  };
  for (const auto& [from, drop, alpha, expected] : cases) {
    const auto lighter =
        searchkit::lighterColor(ui::Color::rgba(from.red, from.green, from.blue, from.alpha), drop, alpha);
    expectNear(lighter.components(), expected, std::to_string(drop));
  }
}

TEST(ColorPaletteFunctions, DynamicPairFollowsTheAppearanceFromSystemThirteen) {
  ui::Application::shared().reset();
  const searchkit::KSDynamicColor pair(ui::Color::red(), ui::Color::blue());
  const std::vector<std::tuple<std::string, Components>> cases = {{"13.0", ui::Color::blue().components()},
                                                                  {"12.9", ui::Color::red().components()},
                                                                  {"beta", ui::Color::red().components()}};
  for (const auto& [version, dark] : cases) {
    auto device = ui::Application::shared().device();
    device.systemVersion = version;
    ui::Application::shared().setDevice(device);
    const auto color = searchkit::KSDynamicResolved(pair);
    expectNear(color.resolved(kDark).components(), dark, version);
    expectNear(color.resolved(kLight).components(), ui::Color::red().components(), version);
  }
  ui::Application::shared().reset();
}

}  // namespace
}  // namespace searchkittest
