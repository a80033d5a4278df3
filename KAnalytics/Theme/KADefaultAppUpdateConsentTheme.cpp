/*
 * Supplies the update alert's default background, title and window colours as black and white
 * pairs. The title reverses the alert background's pair, which keeps it readable in either
 * appearance.
 */
#include "KAnalytics/Theme/KADefaultAppUpdateConsentTheme.h"

#include "KAnalytics/Theme/KAColor.h"

namespace kanalytics {

using platform::ui::Color;

KAThemeAnswer<Color> KADefaultAppUpdateConsentTheme::viewBGColor() const {
  return KAColor::setAppearanceForDark(Color::black(), Color::white());
}

KAThemeAnswer<platform::ui::TextAttributes> KADefaultAppUpdateConsentTheme::titleTextAttributes() const {
  // Sets the foreground colour alone; the other attributes stay as constructed.
  TextAttributes attributes;
  attributes.foregroundColor = KAColor::setAppearanceForDark(Color::white(), Color::black());
  return attributes;
}

KAThemeAnswer<Color> KADefaultAppUpdateConsentTheme::windowBGColor() const {
  return KAColor::setAppearanceForDark(Color::white(), Color::black());
}

}  // namespace kanalytics
