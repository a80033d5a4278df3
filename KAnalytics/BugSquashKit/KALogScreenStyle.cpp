/*
 * Holds one screen's pair of themes and answers its styling questions from them. takeThemes has to
 * run first, since the other methods read the two stored pointers and not the manager.
 */
#include "KAnalytics/BugSquashKit/KALogScreenStyle.h"

#include "KAnalytics/Theme/KAAppearanceChange.h"
#include "KAnalytics/Theme/KAFeedbackTheme.h"
#include "KAnalytics/Theme/KATheme.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace kanalytics {

void KALogScreenStyle::takeThemes() {
  theme_ = KAThemeManager::sharedThemeManager();
  feedbackTheme_ = KAThemeManager::sharedFeedbackThemeManager();
}

void KALogScreenStyle::applyNavigationStyle(const platform::ui::ViewController& screen) const {
  const auto navigation = screen.navigationController();
  if (!theme_ || !navigation) return;
  const auto& bar = navigation->navigationBar();
  // A value the theme does not answer leaves the bar's present setting alone.
  if (const auto translucent = theme_->translucent()) bar->setTranslucent(*translucent);
  if (const auto attributes = answeredValue(theme_->titleTextAttributes())) bar->setTitleTextAttributes(*attributes);
}

KAThemeAnswer<platform::ui::Color> KALogScreenStyle::logBackground() const {
  if (!feedbackTheme_) return std::nullopt;
  // An unanswered log colour falls through to the form's colour, which may be unanswered too, so
  // callers check the result.
  const auto background = feedbackTheme_->systemLogViewBGColor();
  return background ? background : feedbackTheme_->viewBGColor();
}

bool KALogScreenStyle::appearanceChanged(const platform::ui::TraitCollection& previous,
                                         const platform::ui::TraitCollection& current) const {
  // The main theme's answer decides: on false the feedback theme is not told, and its own answer
  // is ignored.
  if (!KAAppearanceChange::notify(theme_.get(), previous, current)) return false;
  KAAppearanceChange::notify(feedbackTheme_.get(), previous, current);
  return true;
}

}  // namespace kanalytics
