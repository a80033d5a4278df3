#pragma once

#include "KAnalytics/Theme/KAFeedbackTheme.h"

namespace keyvant {

// The app's look for the analytics SDK's feedback form.
class PVAnalyticsFeedbackTheme : public kanalytics::KAFeedbackTheme {
 public:
  std::optional<platform::ui::Color> viewBGColor() const override;
  std::optional<platform::ui::Color> contentBGColor() const override;
  std::optional<platform::ui::Color> textFieldTextColor() const override;
  std::optional<platform::ui::Color> textViewTextColor() const override;
  std::optional<platform::ui::Color> textFieldPlaceholderColor() const override;
  std::optional<platform::ui::Color> textViewPlaceholderColor() const override;
  std::optional<platform::ui::Color> attachmentTableCellSizeLabelTextColor() const override;
  std::optional<platform::ui::Color> switchOnTintColor() const override;
};

}  // namespace keyvant
