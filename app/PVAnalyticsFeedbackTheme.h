/*
 * Declares the colours the app overrides in the SDK's feedback form; the definitions look each one
 * up by asset name whenever it is asked for, with a system colour as fallback.
 */
#pragma once

#include "KAnalytics/Theme/KAFeedbackTheme.h"

namespace keyvant {

// The app's look for the analytics SDK's feedback form.
class PVAnalyticsFeedbackTheme : public kanalytics::KAFeedbackTheme {
 public:
  kanalytics::KAThemeAnswer<platform::ui::Color> viewBGColor() const override;
  kanalytics::KAThemeAnswer<platform::ui::Color> contentBGColor() const override;
  kanalytics::KAThemeAnswer<platform::ui::Color> textFieldTextColor() const override;
  kanalytics::KAThemeAnswer<platform::ui::Color> textViewTextColor() const override;
  kanalytics::KAThemeAnswer<platform::ui::Color> textFieldPlaceholderColor() const override;
  kanalytics::KAThemeAnswer<platform::ui::Color> textViewPlaceholderColor() const override;
  kanalytics::KAThemeAnswer<platform::ui::Color> attachmentTableCellSizeLabelTextColor() const override;
  // Answers with the app's green, whereas the settings theme gives its switches the pink.
  kanalytics::KAThemeAnswer<platform::ui::Color> switchOnTintColor() const override;
};

}  // namespace keyvant
