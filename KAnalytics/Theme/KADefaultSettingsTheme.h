/*
 * Answers the settings entries, mostly with answeredNone, so that the platform's colours show on
 * an appearance-aware background. The base's backButton is not overridden and stays unanswered.
 */
#pragma once

#include "KAnalytics/Theme/KASettingsTheme.h"

namespace kanalytics {

// The privacy settings screen's look when the host hands none: the platform's own colours on a
// background that follows the appearance.
class KADefaultSettingsTheme : public KASettingsTheme {
 public:
  KAThemeAnswer<Color> viewBGColor() const override;
  // An answered none, not a missing answer: removing the override would make the screen keep its
  // own cell colour.
  KAThemeAnswer<Color> cellBGColor() const override { return answeredNone<Color>(); }
  KAThemeAnswer<Color> cellTextColor() const override { return answeredNone<Color>(); }
  KAThemeAnswer<Color> footerTextColor() const override { return answeredNone<Color>(); }
  KAThemeAnswer<Color> switchOnTintColor() const override { return answeredNone<Color>(); }
  KAThemeAnswer<Color> switchOffTintColor() const override { return answeredNone<Color>(); }
  KAThemeAnswer<Color> switchThumbTintColor() const override { return answeredNone<Color>(); }
  KAThemeAnswer<Color> switchTintColor() const override { return answeredNone<Color>(); }
  std::optional<double> switchScale() const override { return 1.0; }
  KAThemeAnswer<Color> tableViewSeparatorColor() const override { return answeredNone<Color>(); }
  KAThemeAnswer<Font> cellTextFont() const override;
  KAThemeAnswer<Font> footerTextFont() const override;
  // Plain optionals such as this one have no answered none; they hold a value or are unanswered.
  std::optional<double> lineSpacing() const override { return 5.0; }
  // KADefaultFeedbackTheme repeats these numbers, so a change meant for both screens has to be
  // made twice.
  std::optional<platform::ui::Size> preferredContentSize() const override { return platform::ui::Size{414, 740}; }
  KAThemeAnswer<std::string> fontName() const override { return answeredNone<std::string>(); }
};

}  // namespace kanalytics
