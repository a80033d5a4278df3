/*
 * Hands the platform's navigation-bar and bar-button appearance on as theme answers, storing
 * nothing itself.
 */
#include "KAnalytics/Theme/KADefaultTheme.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"

namespace kanalytics {

using platform::ui::NavigationBar;

KAThemeAnswer<platform::ui::Color> KADefaultTheme::tintColor() const {
  // The explicit wrap fills the outer optional, so a tint the appearance lacks would read as an
  // answered none, not as unanswered.
  return KAThemeAnswer<platform::ui::Color>(NavigationBar::appearance().tintColor);
}

KAThemeAnswer<platform::ui::Color> KADefaultTheme::barTintColor() const {
  return KAThemeAnswer<platform::ui::Color>(NavigationBar::appearance().barTintColor);
}

// KABarTheming applies this to the bottom bar too, so the navigation bar's appearance also decides
// the toolbar's translucency.
std::optional<bool> KADefaultTheme::translucent() const { return NavigationBar::appearance().isTranslucent; }

KAThemeAnswer<platform::ui::TextAttributes> KADefaultTheme::titleTextAttributes() const {
  return NavigationBar::appearance().titleTextAttributes;
}

KAThemeAnswer<platform::ui::TextAttributes> KADefaultTheme::barButtontitleTextAttributes() const {
  return KAThemeAnswer<platform::ui::TextAttributes>(
      platform::ui::BarButtonItem::appearance().normalTitleTextAttributes);
}

}  // namespace kanalytics
