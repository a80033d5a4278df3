/*
 * Supplies the settings screen's background pair, black in the dark appearance and white
 * otherwise, and its system fonts, size 18 for cells and 12 for the footer.
 */
#include "KAnalytics/Theme/KADefaultSettingsTheme.h"

#include "KAnalytics/Theme/KAColor.h"

namespace kanalytics {

KAThemeAnswer<KASettingsTheme::Color> KADefaultSettingsTheme::viewBGColor() const {
  return KAColor::setAppearanceForDark(Color::black(), Color::white());
}

KAThemeAnswer<KASettingsTheme::Font> KADefaultSettingsTheme::cellTextFont() const { return Font::systemFont(18); }

KAThemeAnswer<KASettingsTheme::Font> KADefaultSettingsTheme::footerTextFont() const {
  return Font::systemFont(12);
}

}  // namespace kanalytics
