/*
 * Checks what the normal, dark and custom themes answer for fonts, colours and flags, and how
 * these values reach views and labels. The describe overloads turn each value into a short string,
 * so one table can cover members of different types and a failure prints something readable. The
 * normal theme reads the host configuration held by the shared kit, so tests that alter the
 * configuration set up the kit first. Theme service, asset catalogue and application are shared
 * objects that outlive a test, and the fixture puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/Label.h"
#include "search_ui/KSFontConfig.h"
#include "search_ui/KSNavigationbarConfig.h"
#include "search_ui/KSThemeConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ColorExtensions.h"
#include "search_ui/Utils/FontName.h"
#include "search_ui/Views/KSLabel.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SystemVersion.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::Theme;
using searchkit::ThemeService;

// Resolves the colour for the given appearance before reading its channels, then scales each to
// 0..255 and rounds: 0.5 becomes 127.5, then 128, printed as 80. Opacity is left out, so colours
// that differ only in alpha read the same.
std::string hex(const ui::Color& color, ui::UserInterfaceStyle style) {
  const auto c = color.resolved(ui::TraitCollection{style}).components();
  // Six digits and the terminator fit as long as the channels lie between 0 and 1; snprintf cuts
  // off longer output instead of overrunning the array.
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", static_cast<int>(std::lround(c.red * 255)),
                static_cast<int>(std::lround(c.green * 255)), static_cast<int>(std::lround(c.blue * 255)));
  return text;
}

// "light/dark", or one value when the colour does not follow the appearance.
std::string describe(const ui::Color& color) {
  const auto light = hex(color, ui::UserInterfaceStyle::light);
  const auto dark = hex(color, ui::UserInterfaceStyle::dark);
  return light == dark ? light : light + "/" + dark;
}

std::string describe(const ui::Font& font) {
  char size[16];
  // %g drops trailing zeros, so 17.0 reads "17" while 16.5 keeps its fraction. The table relies on
  // this form.
  std::snprintf(size, sizeof size, "%g", font.pointSize());
  return font.fontName() + "@" + size;
}

// A type without an overload of its own that converts implicitly to bool would also land here and
// read "yes" or "no".
std::string describe(bool value) { return value ? "yes" : "no"; }

class ThemeMembersTest : public SearchKitFixture {
 protected:
  // From this version on the title colour follows the appearance; under 12.4 it is a single value.
  // The "light/dark" pairs expected below depend on it.
  ThemeMembersTest() { setSystemVersion("13.0"); }
  ~ThemeMembersTest() override {
    // Tests assign other themes and register fonts on these shared objects. Left in place, they
    // would change what later tests read through the theme service or find by font name.
    ThemeService::sharedInstance().setTheme(std::make_shared<ThemeService::NormalTheme>());
    ui::AssetCatalog::shared().reset();
    ui::Application::shared().reset();
  }
};

// One row of the table: a reader and the string each theme should give. The reader takes the base
// Theme, so the same one serves all three.
struct ThemeMemberCase {
  std::string member;
  std::function<std::string(const Theme&)> read;
  std::string normal;
  std::string dark;
  std::string custom;
};

// Expands to two initialisers, the quoted member name and its reader, which fill the first two
// fields of a row. It needs a describe overload for the member's type; the optional bar tint and
// the plain font name have none, so their rows spell out the reader.
#define THEME_MEMBER(name) #name, [](const Theme& t) { return describe(t.name()); }

// Normal theme values are those of a fresh host configuration; its bar buttons are white.
const std::vector<ThemeMemberCase> kThemeMemberCases = {
    {THEME_MEMBER(viewBackGroundColor), "FFFFFF/0F0F0F", "000000", "FFFFFF"},
    {THEME_MEMBER(isLightStatusbarStyle), "yes", "yes", "yes"},
    {THEME_MEMBER(backgroundColor), "FFFFFF", "303030", "FFFFFF"},
    {THEME_MEMBER(tintColor), "007AFF", "FFCF00", "579F2B"},
    {"navigationBarTintColor",
     [](const Theme& t) { return t.navigationBarTintColor() ? describe(*t.navigationBarTintColor()) : "absent"; },
     "3D9AF0/000000", "404040", "5DA5F8"},
    {THEME_MEMBER(navigationBarTranslucent), "no", "no", "no"},
    {THEME_MEMBER(searchKitThemeColor), "5DA5F8", "000000", "5DA5F8"},
    {THEME_MEMBER(navigationTitleFont), "System-Regular@20", "System-Bold@18", "System-Bold@20"},
    {THEME_MEMBER(navigationTitleColor), "FFFFFF", "FFFFFF", "8E5AF7"},
    {THEME_MEMBER(navigationBarButtonColor), "FFFFFF", "FFFFFF", "FFFFFF"},
    {"fontName", [](const Theme& t) { return t.fontName(); }, "System-Regular", "System-Regular", "System-Regular"},
    {THEME_MEMBER(font), "System-Regular@17", "System-Regular@17", "System-Regular@17"},
    {THEME_MEMBER(titleFont), "System-Regular@17", "System-Bold@18", "System-Bold@20"},
    {THEME_MEMBER(titleColor), "000000/EDEDED", "FFFFFF", "CE0755"},
    {THEME_MEMBER(boldTitleFont), "System-Bold@17", "System-Bold@16", "System-Bold@16"},
    {THEME_MEMBER(boldTitleColor), "000000/EDEDED", "000000", "000000"},
    {THEME_MEMBER(subTitleFont), "System-Regular@16", "System-Regular@17", "System-Regular@17"},
    {THEME_MEMBER(subTitleColor), "808080/989898", "FFFFFF", "79D6F9"},
    {THEME_MEMBER(largeSubTitleFont), "System-Regular@16.5", "System-Regular@18", "System-Regular@18"},
    {THEME_MEMBER(largeSubTitleColor), "808080/989898", "000000", "000000"},
    {THEME_MEMBER(headerTitleFont), "System-Regular@18", "System-Regular@18", "System-Regular@18"},
    {THEME_MEMBER(headerTitleColor), "000000/EDEDED", "000000", "000000"},
    {THEME_MEMBER(boldHeaderTitleFont), "System-Bold@19", "System-Bold@18", "System-Bold@18"},
    {THEME_MEMBER(boldHeaderTitleColor), "000000/EDEDED", "000000", "000000"},
    {THEME_MEMBER(boldLargeHeaderTitleFont), "System-Bold@20", "System-Bold@20", "System-Bold@20"},
    {THEME_MEMBER(boldLargeHeaderTitleColor), "000000/EDEDED", "000000", "000000"},
    {THEME_MEMBER(boldExtraLargeTitleFont), "System-Bold@24", "System-Bold@23", "System-Bold@23"},
    {THEME_MEMBER(boldExtraLargeTitleColor), "000000/EDEDED", "000000", "000000"},
};

#undef THEME_MEMBER

TEST_F(ThemeMembersTest, EachThemeAnswersItsMembers) {
  const ThemeService::NormalTheme normal;
  const ThemeService::DarkTheme dark;
  const ThemeService::CustomTheme custom;
  for (const auto& c : kThemeMemberCases) {
    // All rows fail on the same three lines, so the message has to name both the theme and the
    // member.
    EXPECT_EQ(c.read(normal), c.normal) << "normal " << c.member;
    EXPECT_EQ(c.read(dark), c.dark) << "dark " << c.member;
    EXPECT_EQ(c.read(custom), c.custom) << "custom " << c.member;
  }
}

TEST_F(ThemeMembersTest, NormalThemeReadsTheHostConfigurationAtEachCallAndDiscardsWrites) {
  startKit(searchkit::SearchKitBuildType::unspecified);
  auto config = searchkit::KeloSearchKit::sharedInstance()->searchKitConfig();
  ASSERT_TRUE(config);
  ThemeService::NormalTheme normal;
  // The setters of the normal theme can be called but have no effect: the colour and the font name
  // read back below are still those of the host configuration.
  normal.setSearchKitThemeColor(ui::Color::red());
  normal.setFontName("Other-Regular");
  normal.setFont(ui::Font::boldSystemFont(40));
  EXPECT_EQ(describe(normal.searchKitThemeColor()), "5DA5F8");
  EXPECT_EQ(normal.fontName(), "System-Regular");

  // The theme object was made before these changes and still reports them, so it keeps no copy of
  // the configuration.
  config->setSearchKitThemeColor(ui::Color::green());
  config->getSearchKitNavigationBarConfig()->setNavigationBarTranslucent(true);
  // The header title colour has no setting of its own here; it takes this title pair, red in light
  // and blue in dark.
  config->getSearchKitThemeConfig()->titleTextColor = searchkit::KSDynamicColor(ui::Color::red(), ui::Color::blue());
  EXPECT_EQ(describe(normal.searchKitThemeColor()), "00FF00");
  EXPECT_TRUE(normal.navigationBarTranslucent());
  EXPECT_EQ(describe(normal.headerTitleColor()), "FF0000/0000FF");
}

TEST_F(ThemeMembersTest, TitleColourHandedOutFollowsTheAppearanceAndLaterChangesToItsPair) {
  startKit(searchkit::SearchKitBuildType::unspecified);
  auto themeConfig = searchkit::KeloSearchKit::sharedInstance()->searchKitConfig()->getSearchKitThemeConfig();
  themeConfig->titleTextColor = searchkit::KSDynamicColor(ui::Color::black(), ui::Color::white());
  const auto title = ThemeService::NormalTheme().titleColor();
  EXPECT_EQ(hex(title, ui::UserInterfaceStyle::dark), "FFFFFF");
  // An unspecified appearance resolves to the light half of the pair.
  EXPECT_EQ(hex(title, ui::UserInterfaceStyle::unspecified), "000000");
  // The colour was handed out before this write and still answers red afterwards, so it looks up
  // its pair when it is resolved and not when it is created.
  themeConfig->titleTextColor.dark = ui::Color::red();
  EXPECT_EQ(hex(title, ui::UserInterfaceStyle::dark), "FF0000");

  // Below 13 the title no longer follows the appearance. Both styles give the light half, black,
  // so describe prints one value without a slash.
  setSystemVersion("12.4");
  EXPECT_EQ(describe(ThemeService::NormalTheme().titleColor()), "000000");
}

TEST_F(ThemeMembersTest, HostFontDecidesTheNormalFontsAndAnUnknownFaceFallsBackToTheSystemFont) {
  ui::AssetCatalog::shared().registerFont("Nunito-Regular");
  ui::AssetCatalog::shared().registerFont("Nunito-Bold");
  // Each tuple holds the face the host asks for, then the regular and bold faces expected in use.
  // The second face is never registered, which triggers the fallback.
  for (const auto& [face, plain, bold] : {std::tuple{"Nunito-Regular", "Nunito-Regular", "Nunito-Bold"},
                                          std::tuple{"Missing-Regular", "System-Regular", "System-Bold"}}) {
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    auto fonts = std::make_shared<searchkit::KSFontConfig>();
    // Only the regular face is given. The bold fonts expected below come from the same family,
    // Nunito-Regular leading to Nunito-Bold, which is why both faces are registered above.
    fonts->regularFontName = face;
    config->setFontConfig(fonts);
    // Initialising the shared kit again replaces the configuration of the previous round.
    searchkit::KeloSearchKit::sharedInstance()->initialize(config, searchkit::SearchKitBuildType::unspecified);
    const ThemeService::NormalTheme normal;
    // The name is reported as configured even when no such face exists. The fallback shows only in
    // the font objects, so this name is no proof that the face can be loaded.
    EXPECT_EQ(normal.fontName(), face);
    EXPECT_EQ(describe(normal.font()), std::string(plain) + "@17") << face;
    EXPECT_EQ(describe(normal.largeSubTitleFont()), std::string(plain) + "@16.5") << face;
    EXPECT_EQ(describe(normal.boldHeaderTitleFont()), std::string(bold) + "@19") << face;
  }
}

TEST_F(ThemeMembersTest, PaintingTakesTheBackgroundAndTheHeadlineAndBodyPairs) {
  startKit(searchkit::SearchKitBuildType::unspecified);
  // Red in both appearances, so that any use of this setting by the painting below would show as
  // FF0000. The view turns out FFFFFF: applyBackgroundColor paints the theme's backgroundColor and
  // not its viewBackGroundColor.
  searchkit::KeloSearchKit::sharedInstance()->searchKitConfig()->getSearchKitThemeConfig()->viewBackgroundColor =
      searchkit::KSDynamicColor(ui::Color::red(), ui::Color::red());
  auto& service = ThemeService::sharedInstance();
  const auto view = std::make_shared<ui::View>();
  service.applyBackgroundColor({view});
  ASSERT_TRUE(view->backgroundColor());
  EXPECT_EQ(describe(*view->backgroundColor()), "FFFFFF");

  const auto headline = std::make_shared<ui::Label>();
  const auto body = std::make_shared<ui::Label>();
  // Headlines take the title font and colour, body texts the subtitle font and colour, which is
  // why the expected strings equal those two pairs in the table.
  service.applyHeadlineStyle({headline});
  service.applyBodyTextStyle({body});
  EXPECT_EQ(describe(headline->font()), "System-Regular@17");
  EXPECT_EQ(describe(headline->textColor()), "000000/EDEDED");
  EXPECT_EQ(describe(body->font()), "System-Regular@16");
  EXPECT_EQ(describe(body->textColor()), "808080/989898");

  const ThemeService::CustomTheme custom;
  // A theme can style labels directly without being assigned to the service, and this overwrites
  // what the service applied before.
  custom.applyHeadlineStyle({headline});
  EXPECT_EQ(describe(headline->textColor()), "CE0755");
  // Empty lists are accepted; these calls only have to return.
  service.applyBackgroundColor({});
  service.applyHeadlineStyle({});
  service.applyBodyTextStyle({});
}

TEST_F(ThemeMembersTest, AssignedDarkThemeKeepsWhatIsWrittenToIt) {
  auto dark = std::make_shared<ThemeService::DarkTheme>();
  dark->setSearchKitThemeColor(ui::Color::green());
  dark->setFontName("Other-Regular");
  // This write does not come back: font() is still expected at regular 17, whereas the theme
  // colour, the font name and the bar tint keep what was written.
  dark->setFont(ui::Font::boldSystemFont(40));
  // Writing no colour is a value of its own and must not bring back the dark theme's initial
  // 404040.
  dark->setNavigationBarTintColor(std::nullopt);
  ThemeService::sharedInstance().setTheme(dark);
  const auto theme = ThemeService::sharedInstance().theme();
  EXPECT_EQ(describe(theme->searchKitThemeColor()), "00FF00");
  EXPECT_EQ(theme->fontName(), "Other-Regular");
  EXPECT_EQ(describe(theme->font()), "System-Regular@17");
  EXPECT_FALSE(theme->navigationBarTintColor());
}

TEST_F(ThemeMembersTest, StyledLabelsTakeTheirKindsFontAndColourFromTheTheme) {
  // Has to come before the labels are made below, as no later step styles them again.
  ThemeService::sharedInstance().setTheme(std::make_shared<ThemeService::CustomTheme>());
  const struct {
    std::shared_ptr<searchkit::KSLabel> label;
    std::string font;
    std::string colour;
  } kinds[] = {
      {searchkit::KSLabel::make<searchkit::KSTitleLabel>(), "System-Bold@20", "CE0755"},
      {searchkit::KSLabel::make<searchkit::KSSubtitleLabel>(), "System-Regular@17", "79D6F9"},
      {searchkit::KSLabel::make<searchkit::KSLargeSubtitleLabel>(), "System-Regular@18", "000000"},
      {searchkit::KSLabel::make<searchkit::KSHeaderLabel>(), "System-Regular@18", "000000"},
  };
  for (const auto& kind : kinds) {
    EXPECT_EQ(describe(kind.label->font()), kind.font);
    EXPECT_EQ(describe(kind.label->textColor()), kind.colour);
    EXPECT_FALSE(kind.label->translatesAutoresizingMaskIntoConstraints());
    EXPECT_TRUE(kind.label->adjustsFontForContentSizeCategory());
  }
  // Without a kind the label keeps the platform's default font, whatever theme is assigned.
  const auto plain = searchkit::KSLabel::make();
  EXPECT_EQ(plain->font(), ui::Label().font());
}

// A source font name, the weight asked for and the name that should result.
struct FontNameCase {
  std::string font;
  searchkit::FontTypes type;
  std::string expected;
};

// The family is what stands before the first hyphen, and everything after it is replaced:
// "Family-Semi-Bold" gives "Family-Bold". The old weight need not be a known one, a name without a
// hyphen gets the weight appended, and an empty family is kept as it is, so "-Odd" gives
// "-Regular".
TEST_F(ThemeMembersTest, FontNameSwapsTheWeightAfterTheFamily) {
  const std::vector<FontNameCase> cases = {
      {"Family-Bold", searchkit::FontTypes::regular, "Family-Regular"},
      {"Family-Light", searchkit::FontTypes::medium, "Family-Medium"},
      {"Family-X", searchkit::FontTypes::thin, "Family-Thin"},
      {"Family", searchkit::FontTypes::light, "Family-Light"},
      {"Family-Semi-Bold", searchkit::FontTypes::bold, "Family-Bold"},
      {"-Odd", searchkit::FontTypes::regular, "-Regular"},
  };
  for (const auto& c : cases) {
    // The source face must be registered or it cannot be looked up by name. The result is only a
    // string and need not name a registered face; Family-Medium, for one, never is.
    ui::AssetCatalog::shared().registerFont(c.font);
    const auto font = ui::Font::named(c.font, 12);
    ASSERT_TRUE(font) << c.font;
    EXPECT_EQ(searchkit::getFontName(*font, c.type), c.expected) << c.font;
  }
}

}  // namespace
}  // namespace searchkittest
