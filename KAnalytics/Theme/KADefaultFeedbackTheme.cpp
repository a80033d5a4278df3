/*
 * Supplies the default feedback colours, the no-image font and a sub-header colour borrowed from
 * the shared navigation theme.
 */
#include "KAnalytics/Theme/KADefaultFeedbackTheme.h"

#include "KAnalytics/Theme/KAColor.h"
#include "KAnalytics/Theme/KATheme.h"
#include "KAnalytics/Theme/KAThemeManager.h"

namespace kanalytics {

using Color = KAFeedbackTheme::Color;

Color KADefaultFeedbackTheme::background() { return KAColor::setAppearanceForDark(Color::black(), Color::white()); }

Color KADefaultFeedbackTheme::text() { return KAColor::setAppearanceForDark(Color::white(), Color::black()); }

// The same grey in both appearances, not a dark and light pair.
Color KADefaultFeedbackTheme::placeholder() { return Color::rgba(0.78, 0.78, 0.80, 1); }

KAThemeAnswer<Color> KADefaultFeedbackTheme::accessorySubHeaderTextColor() const {
  const auto navigation = KAThemeManager::sharedThemeManager();
  const auto barTint = navigation ? navigation->barTintColor() : std::nullopt;
  // Tests the outer optional only: an answered none passes through, and a missing theme or
  // unanswered tint becomes an answered none, so this entry is answered in every case.
  return barTint ? barTint : answeredNone<Color>();
}

KAThemeAnswer<KAFeedbackTheme::Font> KADefaultFeedbackTheme::noImagePlaceholderFont() const {
  return Font::systemFont(28, platform::ui::FontWeight::semibold);
}

}  // namespace kanalytics
