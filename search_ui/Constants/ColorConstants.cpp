/*
 * Builds the colours for the screens out of the host's theme configuration, the current theme and
 * a few fixed values. Small helpers do the reading: one pairs a light with a dark colour, one
 * picks a field of the host's theme config, one asks the theme service. The accessors combine
 * them, and several lean on the card colour, so a change there also reaches the result, settings,
 * callout and search bar colours. The last three functions choose colours by row number or service
 * name from fixed tables and do not look at the host's configuration.
 */
#include "search_ui/Constants/ColorConstants.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/SearchKitConstants.h"
#include "search_ui/KSNavigationbarConfig.h"
#include "search_ui/KSThemeConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ColorExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Color = ui::Color;

// Passed to adjust() on the card colour to get the highlight of a result row.
constexpr double kHighlightRaise = 30;
// The two ends of the gradient start from the same theme colour and are moved in opposite
// directions, +15 for the top and -10 for the bottom.
constexpr double kGradientTopRaise = 15;
constexpr double kGradientBottomRaise = -10;
// Shared by the light and the dark half of the selected service background, so both halves change
// together.
constexpr double kSelectedServiceSaturationDrop = 0.5;
constexpr double kSelectedServiceAlpha = 0.4;

// getRandomColor() takes the palette's size from the array, so entries can be added by raising the
// declared size along with the list.
constexpr std::array<std::uint32_t, 8> kTextIconPalette = {0x2EA7B7, 0x4CA2DF, 0x3C46DB, 0x70889B,
                                                           0xB247F5, 0xF54747, 0x6847F5, 0xFF8962};

// The engine belongs to the calling thread and is seeded once there, so callers on different
// threads need no lock. Both bounds are included: the result is 0 to 9.
int randomDigit() {
  thread_local std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, 9)(engine);
}

// Takes a pair of colours and leaves the choice between them to the dynamic colour helpers.
Color lightDark(Color light, Color dark) {
  return KSDynamicResolved(KSDynamicColor(std::move(light), std::move(dark)));
}

// Takes a pointer to a member, so one helper serves every theme field read in this way. The config
// is fetched again on each call, so a config the host sets later is seen by the next read.
Color hostColor(KSDynamicColor KSThemeConfig::*field) {
  return KSDynamicResolved(KeloSearchKit::sharedInstance()->searchKitConfigOrDefault()->getSearchKitThemeConfig(),
                           field);
}

Color themeColor() { return ThemeService::sharedInstance().theme()->searchKitThemeColor(); }

// A theme colour that gives no components would leave the gradient without a colour; it keeps
// the theme colour instead.
Color raisedThemeColor(double percent) {
  // Read once into a local, so that the adjusted colour and the fallback start from the same
  // theme.
  const auto theme = themeColor();
  return adjust(theme, percent).value_or(theme);
}

}  // namespace

Color ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor() {
  // A function static is initialised on the first call, and C++ makes concurrent first callers
  // wait for it. A host config set after that call does not change this colour or those derived
  // from it here, so the host's config has to be in place before the first screen asks.
  static const Color card = hostColor(&KSThemeConfig::CardViewbackgroundColor);
  return card;
}

Color ColorConstants::ResultVC::ResultCell::ResultHighlightColor() {
  const auto card = CardViewbackgroundColor();
  // The dark half is derived from the card colour; if adjust() yields nothing, the highlight falls
  // back to the plain card colour.
  return lightDark(colorFromRGB(0xE2E0E0), adjust(card, kHighlightRaise).value_or(card));
}

Color ColorConstants::ResultVC::ResultCell::ImageView::BackgroundColor() {
  return lightDark(colorFromRGB(0xF9F9F9), ResultCell::CardViewbackgroundColor());
}

Color ColorConstants::ResultVC::ResultCell::ImageView::BorderColor() {
  return lightDark(colorFromRGB(0xD9D9D9), hostColor(&KSThemeConfig::separatorLineColor));
}

Color ColorConstants::ResultVC::LongPressAlertMetaView::BackgroundColor() {
  return lightDark(Color::white(), ResultCell::CardViewbackgroundColor());
}

Color ColorConstants::ResultVC::TabBarView::BackGroundColor() {
  // The theme's own bar tint wins. Without one, the bar takes the colour of the host's navigation
  // bar config, so tabs and navigation bar match.
  if (auto bar = ThemeService::sharedInstance().theme()->navigationBarTintColor()) return *bar;
  return Components::NavigationBar::BackgroundColor();
}

Color ColorConstants::ResultVC::TabBarView::SelectionIndicatorColor() {
  return hostColor(&KSThemeConfig::tabBarSelectionIndicatorColor);
}

Color ColorConstants::ResultVC::TabBarView::SelectedCellTextColor() {
  return hostColor(&KSThemeConfig::tabBarSelectedTabTextColor);
}

Color ColorConstants::ResultVC::TabBarView::NonSelectedCellTextColor() {
  return hostColor(&KSThemeConfig::tabBarNonSelectedTabTextColor);
}

Color ColorConstants::SettingsVC::TableViewbackgroundColor() {
  return ResultVC::ResultCell::CardViewbackgroundColor();
}

Color ColorConstants::SettingsVC::SelectedServiceTableBGColor() {
  const auto config = KeloSearchKit::sharedInstance()->searchKitConfigOrDefault();
  // The light half comes from the theme service, the dark half from the dark variant of the host's
  // button tint. Both pass through the same two constants.
  return lightDark(lighterColor(themeColor(), kSelectedServiceSaturationDrop, kSelectedServiceAlpha),
                   lighterColor(config->getSearchKitThemeConfig()->buttonTintColor.dark,
                                kSelectedServiceSaturationDrop, kSelectedServiceAlpha));
}

Color ColorConstants::Components::SeparatorLine::BackgroundColor() {
  return hostColor(&KSThemeConfig::separatorLineColor);
}

Color ColorConstants::Components::CalloutActionView::backgrundColor() {
  return lightDark(Color::white(), ResultVC::ResultCell::CardViewbackgroundColor());
}

Color ColorConstants::Components::CalloutActionView::tintColor() {
  return hostColor(&KSThemeConfig::buttonTintColor);
}

Color ColorConstants::Components::buttonTintColor::tintColor() {
  return hostColor(&KSThemeConfig::buttonTintColor);
}

Color ColorConstants::Components::IconTintColor::tintColor() {
  return hostColor(&KSThemeConfig::iconTintColor);
}

Color ColorConstants::Components::AlertView::textColor() { return lightDark(Color::black(), Color::white()); }

Color ColorConstants::Components::AlertView::dismissButtonColor() {
  return lightDark(Color::gray(), Color::white());
}

Color ColorConstants::Components::AlertView::tintColor() {
  return lightDark(themeColor(), hostColor(&KSThemeConfig::buttonTintColor));
}

Color ColorConstants::Components::ShimmerView::BackgroundColor() {
  // Reads the theme field directly instead of the stored card colour, so it follows a config set
  // later.
  return hostColor(&KSThemeConfig::CardViewbackgroundColor);
}

Color ColorConstants::Components::ClearButton::tintColor() {
  return lightDark(Color::gray(), Color::white());
}

Color ColorConstants::Components::VoiceButton::tintColor() {
  return lightDark(Color::darkGray(), Color::white());
}

Color ColorConstants::Components::NavigationBar::BackgroundColor() {
  return KSDynamicResolved(KeloSearchKit::sharedInstance()
                               ->searchKitConfigOrDefault()
                               ->getSearchKitNavigationBarConfig()
                               ->navigationBarTintColor());
}

Color ColorConstants::Components::SearchBar::backgroundColor() {
  return lightDark(Color::white(), hostColor(&KSThemeConfig::CardViewbackgroundColor));
}

Color ColorConstants::Components::SearchBar::resultVCSearchbarAtMensionBGCOlor() {
  // The card colour is the light half here, with black as the dark one; elsewhere in these pairs
  // the card colour is the dark half.
  return lightDark(ResultVC::ResultCell::CardViewbackgroundColor(), Color::black());
}

Color ColorConstants::CalloutVC::Staffa::MetaView::BGColor() {
  return hostColor(&KSThemeConfig::CardViewbackgroundColor);
}

Color ColorConstants::CalloutVC::HeaderView::BackgroundColor() {
  return hostColor(&KSThemeConfig::CardViewbackgroundColor);
}

Color ColorConstants::SuggestionVC::Gradient::TopColor() { return raisedThemeColor(kGradientTopRaise); }

Color ColorConstants::SuggestionVC::Gradient::BottomColor() { return raisedThemeColor(kGradientBottomRaise); }

Color ColorConstants::SuggestionVC::UnSelectedStateServiceBgColor() {
  return lightDark(colorFromRGB(0xF9F9F9), Color::black());
}

Color ColorConstants::FilterVC::HeaderView::BackgroundColor() {
  return hostColor(&KSThemeConfig::CardViewbackgroundColor);
}

// The result depends on the row alone, so a row keeps its colour between calls. Row 12 gives 12 %
// 8 = 4, which is 0xB247F5.
Color SearchKitConstants::getRandomColor(int rowID) {
  // The size is cast to int because an unsigned operand would turn a negative row into a large
  // positive number before the division.
  const int index = rowID % static_cast<int>(kTextIconPalette.size());
  // The remainder takes the sign of the row: -3 gives -3 and ends as black, while -8 gives 0 and
  // takes the first palette colour.
  if (index < 0) return Color::black();
  return colorFromRGB(kTextIconPalette[static_cast<std::size_t>(index)]);
}

// A name that is not in the table gets a fresh random pick on each call, so a caller that wants a
// steady colour has to keep the result.
Color SearchKitConstants::getBGColorForAppReorderCell(const std::string& serviceName) {
  using S = searchclient::KSClientServiceNameConstants;
  static const std::unordered_map<std::string, std::uint32_t> colors = {
      {S::All, 0xFF8962},       {S::Rolla, 0x2EA7B7}, {S::Staffa, 0x4CA2DF},    {S::Quillo, 0x3C46DB},
      {S::Jabbro, 0x70889B},    {S::Tribo, 0xB247F5}, {S::Documents, 0xF54747}, {S::Helpa, 0x6847F5},
      {S::Salix, 0xFF8962},     {S::Lorra, 0x2EA7B7}, {S::HelpPages, 0x4CA2DF}, {S::Buildr, 0x2EA7B7},
      {S::Rereverov, 0x4CA2DF}, {S::Ledgr, 0x3C46DB}, {S::Billr, 0x70889B},     {S::Chartr, 0xF54747},
      {S::Vaulto, 0x6847F5},    {S::Blastr, 0xFF8962}};
  if (const auto found = colors.find(serviceName); found != colors.end()) return colorFromRGB(found->second);
  // Digits 8 and 9 wrap round to palette entries 0 and 1.
  return getRandomColor(randomDigit());
}

// Tries the fixed colours first, then the group that shares a dark grey and grey pair, and ends
// with black on light and white on dark. Names are compared exactly, in lower case.
Color SearchKitConstants::getColorForHelpPage(const std::string& serviceName) {
  static const std::unordered_map<std::string, std::uint32_t> single = {
      {"chartr", 0x2EA7B7}, {"buildr", 0x2EA7B7}, {"billr", 0x3C46DB},
      {"staffa", 0x3C46DB}, {"tribo", 0x3C46DB},  {"quillo", 0x70889B},
      {"salix", 0x70889B},  {"vaulto", 0x6847F5}, {"helpa", 0xFF8962}};
  if (const auto found = single.find(serviceName); found != single.end()) return colorFromRGB(found->second);
  if (serviceName == "blastr" || serviceName == "scribo" || serviceName == "jabbro" ||
      serviceName == "ledgr") {
    return lightDark(colorFromRGB(0x303030), Color::gray());
  }
  return lightDark(Color::black(), Color::white());
}

}  // namespace searchkit
