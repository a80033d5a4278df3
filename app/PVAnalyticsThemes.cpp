/*
 * Answers the analytics SDK's questions about colours and text attributes for four themes:
 * navigation bars, settings, feedback and consent. Nearly all answers go through a few shared
 * palette helpers, so changing one helper recolours every screen that uses it. The themes hold no
 * state here; each call looks its colour up anew and converts it into the SDK's answer type on
 * return.
 */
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

// Each palette helper pairs an asset name with the colour used when that asset is not found, so a
// missing asset changes the look but still yields a colour.
Color darkTitle() { return analyticsThemeColor("PVDarkTitle", Color::darkText()); }
Color defaultBackground() { return analyticsThemeColor("PVDefaultBG", Color::white()); }
Color lightBackground() { return analyticsThemeColor("PVLightBG", Color::white()); }
Color lightTextColor() { return analyticsThemeColor("PVLightTextColor", Color::lightText()); }
// Shared by the settings switches and the consent dialog's primary colour; without the asset both
// turn system purple.
Color pink() { return analyticsThemeColor("PVPink", Color::systemPurple()); }

// Sets the text colour and nothing else; the other attributes, such as the font, stay as a
// default-constructed TextAttributes has them.
platform::ui::TextAttributes foreground(Color color) {
  platform::ui::TextAttributes attributes;
  attributes.foregroundColor = color;
  return attributes;
}

}  // namespace

kanalytics::KAThemeAnswer<Color> PVAnalyticsTheme::tintColor() const { return darkTitle(); }
kanalytics::KAThemeAnswer<Color> PVAnalyticsTheme::barTintColor() const { return defaultBackground(); }

kanalytics::KAThemeAnswer<Color> PVAnalyticsSettingsTheme::viewBGColor() const { return defaultBackground(); }
kanalytics::KAThemeAnswer<Color> PVAnalyticsSettingsTheme::footerTextColor() const { return lightTextColor(); }
kanalytics::KAThemeAnswer<Color> PVAnalyticsSettingsTheme::switchOnTintColor() const { return pink(); }

// The form's view and its content area get the same colour, so no edge shows between them, while
// the settings and consent screens use the default background instead.
kanalytics::KAThemeAnswer<Color> PVAnalyticsFeedbackTheme::viewBGColor() const { return lightBackground(); }
kanalytics::KAThemeAnswer<Color> PVAnalyticsFeedbackTheme::contentBGColor() const { return lightBackground(); }
kanalytics::KAThemeAnswer<Color> PVAnalyticsFeedbackTheme::textFieldTextColor() const { return darkTitle(); }
kanalytics::KAThemeAnswer<Color> PVAnalyticsFeedbackTheme::textViewTextColor() const { return darkTitle(); }
kanalytics::KAThemeAnswer<Color> PVAnalyticsFeedbackTheme::textFieldPlaceholderColor() const { return lightTextColor(); }
kanalytics::KAThemeAnswer<Color> PVAnalyticsFeedbackTheme::textViewPlaceholderColor() const { return lightTextColor(); }
kanalytics::KAThemeAnswer<Color> PVAnalyticsFeedbackTheme::attachmentTableCellSizeLabelTextColor() const {
  return lightTextColor();
}
// Looks its asset up directly instead of through a palette helper, as this is the one place here
// that uses the green.
kanalytics::KAThemeAnswer<Color> PVAnalyticsFeedbackTheme::switchOnTintColor() const {
  return analyticsThemeColor("PVGreen", Color::systemGreen());
}

kanalytics::KAThemeAnswer<Color> PVAnalyticsUserConsentScreenTheme::viewBGColor() const { return defaultBackground(); }
kanalytics::KAThemeAnswer<Color> PVAnalyticsUserConsentScreenTheme::primaryColor() const { return pink(); }
kanalytics::KAThemeAnswer<Color> PVAnalyticsUserConsentScreenTheme::secondaryColor() const {
  // The system background colour exists from iOS 13 on, so the version is checked before it is
  // used: 12 gets the dark text colour, 13 and later the system background.
  return platform::ui::SystemVersion::isAtLeast(13) ? Color::systemBackground() : Color::darkText();
}
kanalytics::KAThemeAnswer<platform::ui::TextAttributes> PVAnalyticsUserConsentScreenTheme::titleTextAttributes() const {
  return foreground(darkTitle());
}
kanalytics::KAThemeAnswer<platform::ui::TextAttributes> PVAnalyticsUserConsentScreenTheme::descriptionTextAttributes()
    const {
  return foreground(lightTextColor());
}

}  // namespace keyvant
