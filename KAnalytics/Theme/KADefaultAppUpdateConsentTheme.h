#pragma once

#include "KAnalytics/Theme/KAAppUpdateConsentTheme.h"

namespace kanalytics {

// The update alert's look when the host hands none: a background that follows the appearance,
// the window behind it the other way round, the layout's own buttons and texts.
class KADefaultAppUpdateConsentTheme : public KAAppUpdateConsentTheme {
 public:
  using TextAttributes = platform::ui::TextAttributes;

  KAThemeAnswer<platform::ui::Color> viewBGColor() const override;
  KAThemeAnswer<TextAttributes> titleTextAttributes() const override;
  KAThemeAnswer<TextAttributes> updateButtonTitleTextAttributes() const override {
    return answeredNone<TextAttributes>();
  }
  KAThemeAnswer<TextAttributes> remindButtonTitleTextAttributes() const override {
    return answeredNone<TextAttributes>();
  }
  KAThemeAnswer<TextAttributes> skipButtonTitleTextAttributes() const override {
    return answeredNone<TextAttributes>();
  }
  KAThemeAnswer<TextAttributes> versionTextAttributes() const override { return answeredNone<TextAttributes>(); }
  KAThemeAnswer<TextAttributes> readMoreTextAttributes() const override { return answeredNone<TextAttributes>(); }
  KAThemeAnswer<platform::ui::Color> windowBGColor() const override;
};

}  // namespace kanalytics
