#include "app/PVAnalyticsFeedbackTheme.h"
#include "app/PVAnalyticsSettingsTheme.h"
#include "app/PVAnalyticsTheme.h"
#include "app/PVAnalyticsUserConsentScreenTheme.h"
#include "platform/ui/SystemVersion.h"

namespace keyvant {

namespace {

using platform::ui::Color;

// Looked up on every call so that a colour following the appearance stays current.
Color analyticsThemeColor(const char* asset, Color fallback) { return Color::named(asset).value_or(fallback); }

Color darkTitle() { return analyticsThemeColor("PVDarkTitle", Color::darkText()); }
Color defaultBackground() { return analyticsThemeColor("PVDefaultBG", Color::white()); }
Color lightBackground() { return analyticsThemeColor("PVLightBG", Color::white()); }
Color lightTextColor() { return analyticsThemeColor("PVLightTextColor", Color::lightText()); }
Color pink() { return analyticsThemeColor("PVPink", Color::systemPurple()); }

platform::ui::TextAttributes foreground(Color color) {
  platform::ui::TextAttributes attributes;
  attributes.foregroundColor = color;
  return attributes;
}

}  // namespace

std::optional<Color> PVAnalyticsTheme::tintColor() const { return darkTitle(); }
std::optional<Color> PVAnalyticsTheme::barTintColor() const { return defaultBackground(); }

std::optional<Color> PVAnalyticsSettingsTheme::viewBGColor() const { return defaultBackground(); }
std::optional<Color> PVAnalyticsSettingsTheme::footerTextColor() const { return lightTextColor(); }
std::optional<Color> PVAnalyticsSettingsTheme::switchOnTintColor() const { return pink(); }

std::optional<Color> PVAnalyticsFeedbackTheme::viewBGColor() const { return lightBackground(); }
std::optional<Color> PVAnalyticsFeedbackTheme::contentBGColor() const { return lightBackground(); }
std::optional<Color> PVAnalyticsFeedbackTheme::textFieldTextColor() const { return darkTitle(); }
std::optional<Color> PVAnalyticsFeedbackTheme::textViewTextColor() const { return darkTitle(); }
std::optional<Color> PVAnalyticsFeedbackTheme::textFieldPlaceholderColor() const { return lightTextColor(); }
std::optional<Color> PVAnalyticsFeedbackTheme::textViewPlaceholderColor() const { return lightTextColor(); }
std::optional<Color> PVAnalyticsFeedbackTheme::attachmentTableCellSizeLabelTextColor() const {
  return lightTextColor();
}
std::optional<Color> PVAnalyticsFeedbackTheme::switchOnTintColor() const {
  return analyticsThemeColor("PVGreen", Color::systemGreen());
}

std::optional<Color> PVAnalyticsUserConsentScreenTheme::viewBGColor() const { return defaultBackground(); }
std::optional<Color> PVAnalyticsUserConsentScreenTheme::primaryColor() const { return pink(); }
std::optional<Color> PVAnalyticsUserConsentScreenTheme::secondaryColor() const {
  return platform::ui::SystemVersion::isAtLeast(13) ? Color::systemBackground() : Color::darkText();
}
std::optional<platform::ui::TextAttributes> PVAnalyticsUserConsentScreenTheme::titleTextAttributes() const {
  return foreground(darkTitle());
}
std::optional<platform::ui::TextAttributes> PVAnalyticsUserConsentScreenTheme::descriptionTextAttributes()
    const {
  return foreground(lightTextColor());
}

}  // namespace keyvant
