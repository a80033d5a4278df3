/*
 * Pins the values that the kit's facade, themes, colour and font settings, tab strip and alert
 * hold before a caller changes them. Objects a test can build are constructed with their defaults
 * and compared with literals, so an edit to a default fails here. The facade, the theme service
 * and the application are shared by the process instead: the fixture resets the application around
 * each test, and the theme test puts its own theme in place first. Colours with a light and a dark
 * side are resolved for both appearances before they are compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KSFontConfig.h"
#include "search_ui/KSThemeConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchResultsTabLayout/CollecitonView/KSCollectionResultPageVCSettings.h"
#include "search_ui/SearchResultsTabLayout/IndicatorInfo.h"
#include "search_ui/SearchResultsTabLayout/PageView/KSPageVCContainerSettings.h"
#include "search_ui/SearchResultsTabLayout/TabBarCollectionView.h"
#include "search_ui/SearchResultsTabLayout/TabBarViewControllerSettings.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ColorExtensions.h"
#include "search_ui/Views/KSAlertViewController.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::ColorConstants;
using searchkit::colorFromRGB;

// Traits to resolve a dynamic colour with: the same colour object can give one plain colour under
// these and another under kDarkTraits.
const ui::TraitCollection kLightTraits{ui::UserInterfaceStyle::light};
const ui::TraitCollection kDarkTraits{ui::UserInterfaceStyle::dark};

class InitialValuesTest : public SearchKitFixture {
 protected:
  // The application is one shared object, so state left by an earlier test would reach this one;
  // the reset in the destructor does the same for whatever test runs next.
  InitialValuesTest() { ui::Application::shared().reset(); }
  ~InitialValuesTest() override { ui::Application::shared().reset(); }
};

// Dynamic colours compare by identity: both sides are compared instead.
void expectSameSides(const ui::Color& actual, const ui::Color& expected, const std::string& what) {
  // Resolving gives the side that belongs to one appearance, which has a value to compare. Both
  // are checked, since two colours can agree in light and differ in dark.
  EXPECT_EQ(actual.resolved(kLightTraits), expected.resolved(kLightTraits)) << what;
  EXPECT_EQ(actual.resolved(kDarkTraits), expected.resolved(kDarkTraits)) << what;
}

TEST_F(InitialValuesTest, FacadeStartsWithItsTableValues) {
  const auto kit = searchkit::KeloSearchKit::sharedInstance();
  // The cast makes this a check of the number behind the enumerator, so renumbering the modes
  // fails here even if the default keeps its name.
  EXPECT_EQ(static_cast<int>(kit->getKSiPadDisplayMode()), 3);
  EXPECT_TRUE(kit->isTextCopyEnabled());
  EXPECT_TRUE(kit->getSpotLightSearchStatus());
  EXPECT_FALSE(kit->printDebugLog());
  EXPECT_FALSE(kit->searchKitConfig());
  EXPECT_FALSE(kit->searchKitEventListeners());
  EXPECT_TRUE(kit->appSupportedServices().empty());
}

TEST(KSiPadDisplayModeRaw, OnlyZeroToThreeMakeAMode) {
  // -1 and 4 sit just outside the range 0 to 3, so an off-by-one at either end shows. For 4 the
  // expected side is false, and the conversion must return an empty optional.
  for (const int raw : {-1, 0, 1, 2, 3, 4}) {
    EXPECT_EQ(searchkit::makeKSiPadDisplayMode(raw).has_value(), raw >= 0 && raw <= 3) << raw;
  }
}

TEST_F(InitialValuesTest, ThemeServiceStartsWithTheNormalTheme) {
  searchkit::ThemeService::sharedInstance().setTheme(
      std::make_shared<searchkit::ThemeService::NormalTheme>());
  // A pointer cast gives null when the current theme is of another type, so this checks the type
  // of the theme and not its colours.
  EXPECT_TRUE(dynamic_cast<const searchkit::ThemeService::NormalTheme*>(
      searchkit::ThemeService::sharedInstance().theme().get()));
}

TEST_F(InitialValuesTest, DarkAndCustomThemesStartWithTheirTables) {
  const searchkit::ThemeService::DarkTheme dark;
  EXPECT_EQ(dark.fontName(), ui::Font::systemFont(12).fontName());
  EXPECT_EQ(dark.navigationTitleFont(), ui::Font::boldSystemFont(18));
  EXPECT_EQ(dark.titleFont(), ui::Font::boldSystemFont(18));
  EXPECT_EQ(dark.searchKitThemeColor(), ui::Color::black());
  EXPECT_EQ(dark.subTitleFont(), ui::Font::systemFont(17));
  EXPECT_EQ(dark.backgroundColor(), colorFromRGB(0x303030));
  EXPECT_EQ(dark.tintColor(), colorFromRGB(0xFFCF00));
  EXPECT_EQ(dark.navigationBarTintColor(), colorFromRGB(0x404040));
  EXPECT_FALSE(dark.navigationBarTranslucent());
  EXPECT_EQ(dark.navigationTitleColor(), ui::Color::white());

  const searchkit::ThemeService::CustomTheme custom;
  EXPECT_EQ(custom.fontName(), ui::Font::systemFont(12).fontName());
  EXPECT_EQ(custom.searchKitThemeColor(), colorFromRGB(0x5DA5F8));
}

TEST_F(InitialValuesTest, ThemeConfigHasItsTenPairs) {
  const searchkit::KSThemeConfig theme;
  // A row has the field's name, a pointer to the field and its expected light and dark sides. The
  // pointers lead into theme, so theme has to outlive the table.
  const std::vector<std::tuple<std::string, const searchkit::KSDynamicColor*, ui::Color, ui::Color>> cases = {
      {"viewBackgroundColor", &theme.viewBackgroundColor, ui::Color::white(), colorFromRGB(0x0F0F0F)},
      {"titleTextColor", &theme.titleTextColor, ui::Color::black(), colorFromRGB(0xEDEDED)},
      {"subtitleTextColor", &theme.subtitleTextColor, ui::Color::gray(), colorFromRGB(0x989898)},
      {"CardViewbackgroundColor", &theme.CardViewbackgroundColor, colorFromRGB(0xF1F1F1),
       colorFromRGB(0x242424)},
      {"buttonTintColor", &theme.buttonTintColor, colorFromRGB(0x3D9AF0), colorFromRGB(0xC48500)},
      {"iconTintColor", &theme.iconTintColor, colorFromRGB(0x3D9AF0), ui::Color::gray()},
      {"separatorLineColor", &theme.separatorLineColor, colorFromRGB(0xF1F1F1), colorFromRGB(0x6A6A6A)},
      {"tabBarSelectedTabTextColor", &theme.tabBarSelectedTabTextColor, ui::Color::white(),
       ui::Color::black()},
      {"tabBarNonSelectedTabTextColor", &theme.tabBarNonSelectedTabTextColor, ui::Color::white(),
       ui::Color::white()},
      {"tabBarSelectionIndicatorColor", &theme.tabBarSelectionIndicatorColor, colorFromRGB(0x3D9AF0),
       ui::Color::white()},
  };
  for (const auto& [name, pair, light, dark] : cases) {
    // The two sides are plain members here, so they are compared directly and need no traits.
    // buttonTintColor, for example, must hold 0x3D9AF0 as light and 0xC48500 as dark.
    EXPECT_EQ(pair->light, light) << name;
    EXPECT_EQ(pair->dark, dark) << name;
  }
}

TEST_F(InitialValuesTest, FontConfigNamesNothing) {
  const searchkit::KSFontConfig fonts;
  // One name that is set makes the whole expression true and fails the test.
  EXPECT_FALSE(fonts.regularFontName || fonts.lightFontName || fonts.boldFontName ||
               fonts.mediumBoldFontName || fonts.thinFontName);
}

TEST_F(InitialValuesTest, TabStripAndPagerStylesDifferOnlyInInsetsAndTitleColour) {
  // inset and title are the expectations that vary by row. The rest is checked against the same
  // values for all three styles, so a default that drifts in just one of them fails.
  struct StyleCase {
    std::string name;
    searchkit::TabStripStyle style;
    double inset;
    ui::Color title;
  };
  // The settings objects are temporaries; a row keeps its own copy of style, which stays valid
  // after they are gone.
  const std::vector<StyleCase> cases = {
      {"tab strip", searchkit::TabBarViewControllerSettings().style, 8,
       ColorConstants::ResultVC::TabBarView::NonSelectedCellTextColor()},
      {"collection pager", searchkit::KSCollectionResultPageVCSettings().style, 2, ui::Color::white()},
      {"page pager", searchkit::KSPageVCContainerSettings().style, 2, ui::Color::white()},
  };
  for (const auto& c : cases) {
    const auto& s = c.style;
    expectSameSides(s.navigationBarBackGroundColor,
                    ColorConstants::Components::NavigationBar::BackgroundColor(), c.name + " bar");
    expectSameSides(s.tabviewBackGroundColor, ColorConstants::ResultVC::TabBarView::BackGroundColor(),
                    c.name + " strip");
    expectSameSides(s.selectedBarBackgroundColor,
                    ColorConstants::ResultVC::TabBarView::SelectionIndicatorColor(), c.name + " indicator");
    expectSameSides(s.tabviewItemTitleColor, c.title, c.name + " title");
    EXPECT_EQ(s.TabBarMinimumInteritemSpacing, 0) << c.name;
    EXPECT_EQ(s.tabviewMinimumLineSpacing, 0) << c.name;
    EXPECT_EQ(s.TabBarLeftContentInset, c.inset) << c.name;
    EXPECT_EQ(s.TabBarRightContentInset, c.inset) << c.name;
    EXPECT_EQ(s.tabviewItemBackGroundColor, ui::Color::clear()) << c.name;
    EXPECT_EQ(s.tabviewItemFont, ui::Font::systemFont(16)) << c.name;
    EXPECT_EQ(s.TabBarItemLeftRightMargin, 12) << c.name;
    EXPECT_FALSE(s.TabBarHeight) << c.name;
  }
}

TEST_F(InitialValuesTest, TabStripStartsOnTheFirstTabWithAFillIndicator) {
  searchkit::TabBarCollectionView strip(ui::Rect{0, 0, 320, 44},
                                        std::make_shared<ui::CollectionViewFlowLayout>());
  EXPECT_EQ(strip.selectedIndex, 0);
  EXPECT_EQ(strip.fillModeTopAndBottomPadding, 7);
  EXPECT_EQ(strip.selectedBarVerticalAlignment, searchkit::SelectedBarVerticalAlignment::fill);
  EXPECT_EQ(strip.selectedBarAlignment, searchkit::SelectedBarAlignment::center);
  // In fill mode the indicator takes the strip's height less the padding above and below: 44 - 7 -
  // 7 = 30.
  EXPECT_EQ(strip.selectedBarHeight(), 30);
  // Two calls must return the same bar; a getter that made a new one each time would fail here.
  EXPECT_EQ(strip.selectedBar(), strip.selectedBar());

  searchkit::TabBarCollectionView line(ui::Rect{0, 0, 320, 44},
                                       std::make_shared<ui::CollectionViewFlowLayout>());
  // With bottom alignment the same 44-high frame gives 3, so the height no longer comes from frame
  // and padding. It is read after the change, which shows that the getter follows the current
  // alignment.
  line.selectedBarVerticalAlignment = searchkit::SelectedBarVerticalAlignment::bottom;
  EXPECT_EQ(line.selectedBarHeight(), 3);
}

TEST_F(InitialValuesTest, TabDescriptorAndAlertStartEmpty) {
  const searchkit::IndicatorInfo info;
  EXPECT_FALSE(info.title || info.serviceName || info.accessibilityLabel);
  EXPECT_FALSE(searchkit::KSAlertViewController().cancelText);
}

}  // namespace
}  // namespace searchkittest
