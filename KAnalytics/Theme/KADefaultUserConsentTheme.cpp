/*
 * Supplies the consent dialog's default background and text colours, pairing black and white in
 * opposite order.
 */
#include "KAnalytics/Theme/KADefaultUserConsentTheme.h"

#include "KAnalytics/Theme/KAColor.h"

namespace kanalytics {

using platform::ui::Color;
using platform::ui::TextAttributes;

KAThemeAnswer<Color> KADefaultUserConsentTheme::viewBGColor() const {
  return KAColor::setAppearanceForDark(Color::black(), Color::white());
}

KAThemeAnswer<TextAttributes> KADefaultUserConsentTheme::titleTextAttributes() const {
  TextAttributes attributes;
  attributes.foregroundColor = KAColor::setAppearanceForDark(Color::white(), Color::black());
  return attributes;
}

KAThemeAnswer<TextAttributes> KADefaultUserConsentTheme::descriptionTextAttributes() const {
  // The call is virtual: a subclass that overrides titleTextAttributes changes the description
  // too, unless it overrides this as well.
  return titleTextAttributes();
}

}  // namespace kanalytics
