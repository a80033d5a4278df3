#pragma once

#include <memory>

#include "KAnalytics/Theme/KAThemeAnswer.h"
#include "platform/ui/Color.h"
#include "platform/ui/TraitCollection.h"

namespace platform::ui {
class ViewController;
}

namespace kanalytics {

class KAFeedbackTheme;
class KATheme;

// The themes of the log and diagnostics screens, taken when a screen loads so that a later theme
// change reaches only screens opened after it. Main thread only.
class KALogScreenStyle {
 public:
  void takeThemes();
  const std::shared_ptr<KAFeedbackTheme>& feedbackTheme() const { return feedbackTheme_; }

  // The bar of the screen's navigation controller takes the theme's translucency and title look.
  void applyNavigationStyle(const platform::ui::ViewController& screen) const;
  // The log screens' background: "systemLogViewBGColor", else the form's "viewBGColor".
  KAThemeAnswer<platform::ui::Color> logBackground() const;
  // Both themes hear of a light/dark change; true when the screen styles itself again.
  bool appearanceChanged(const platform::ui::TraitCollection& previous,
                         const platform::ui::TraitCollection& current) const;

 private:
  std::shared_ptr<KATheme> theme_;
  std::shared_ptr<KAFeedbackTheme> feedbackTheme_;
};

}  // namespace kanalytics
