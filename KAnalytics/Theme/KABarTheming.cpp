/*
 * Copies a theme's bar entries onto the toolbar and, when the screen has one, the navigation bar.
 */
#include "KAnalytics/Theme/KABarTheming.h"

#include "KAnalytics/Theme/KATheme.h"
#include "KAnalytics/Theme/KAThemeAnswer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Toolbar.h"

namespace kanalytics {

void KABarTheming::apply(const KATheme& theme, platform::ui::NavigationBar* bar,
                         platform::ui::Toolbar& toolbar) {
  const auto& appearance = platform::ui::NavigationBar::appearance();
  // No answer leaves both bars as they are, while the tints below are set on every call.
  if (const auto translucent = theme.translucent()) {
    if (bar) bar->setTranslucent(*translucent);
    toolbar.setTranslucent(*translucent);
  }
  // An unanswered entry and an answered none both come out empty here, so both take the
  // appearance's tint.
  auto tint = answeredValue(theme.tintColor());
  if (!tint) tint = appearance.tintColor;
  auto barTint = answeredValue(theme.barTintColor());
  if (!barTint) barTint = appearance.barTintColor;
  if (bar) {
    bar->setTintColor(tint);
    bar->setBarTintColor(barTint);
  }
  toolbar.setTintColor(tint);
  toolbar.setBarTintColor(barTint);
  if (const auto attributes = answeredValue(theme.titleTextAttributes()); attributes && bar) {
    bar->setTitleTextAttributes(*attributes);
  }
}

}  // namespace kanalytics
