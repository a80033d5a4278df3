/*
 * Answers the feedback entries with defaults drawn from three private colour helpers, fixed system
 * fonts and answeredNone. An answered none still counts as an answer and leaves the platform's
 * look. The base entries not overridden here, contentBGColor and dropDownImage, stay unanswered,
 * so a screen keeps its own look for them.
 */
#pragma once

#include "KAnalytics/Theme/KAFeedbackTheme.h"

namespace kanalytics {

// The feedback screens' look when the host hands none: backgrounds and texts that follow the
// appearance, the platform's own switches and attachment colours.
class KADefaultFeedbackTheme : public KAFeedbackTheme {
 public:
  KAThemeAnswer<Color> viewBGColor() const override { return background(); }
  // The switch colours are answered with none on purpose: dropping these overrides would fall back
  // to the base's nullopt, which means unanswered and keeps the screen's look instead of the
  // platform's.
  KAThemeAnswer<Color> switchOnTintColor() const override { return answeredNone<Color>(); }
  KAThemeAnswer<Color> switchOffTintColor() const override { return answeredNone<Color>(); }
  KAThemeAnswer<Color> switchThumbTintColor() const override { return answeredNone<Color>(); }
  KAThemeAnswer<Color> switchTintColor() const override { return answeredNone<Color>(); }
  // A factor of 1.0 changes no size, yet it counts as an answer where nullopt would not.
  std::optional<double> switchScale() const override { return 1.0; }
  KAThemeAnswer<Color> textFieldTextColor() const override { return text(); }
  // Does not follow the appearance, unlike the text colour of the same field.
  KAThemeAnswer<Color> textFieldPlaceholderColor() const override { return placeholder(); }
  KAThemeAnswer<Color> textViewTextColor() const override { return text(); }
  KAThemeAnswer<Color> textViewPlaceholderColor() const override { return placeholder(); }
  KAThemeAnswer<Color> accessoryViewBGColor() const override { return background(); }
  KAThemeAnswer<Color> accessoryHeaderTextColor() const override { return text(); }
  // The navigation theme's bar tint at the time of the call; none when it answers none.
  KAThemeAnswer<Color> accessorySubHeaderTextColor() const override;
  // The plain colour converts through both optional layers into an answered value. It is not
  // paired through KAColor, so the dark appearance gets no separate colour from here.
  KAThemeAnswer<Color> collectionViewCellBorderColor() const override { return Color::lightGray(); }
  KAThemeAnswer<Color> separatorColor() const override { return Color::lightGray(); }
  KAThemeAnswer<Font> textFieldFont() const override { return Font::systemFont(16); }
  KAThemeAnswer<Font> textViewFont() const override { return Font::systemFont(16); }
  KAThemeAnswer<Font> keyboardAccessoryHeaderFont() const override { return Font::systemFont(13); }
  KAThemeAnswer<Font> keyboardAccessorySubHeaderFont() const override { return Font::systemFont(12); }
  KAThemeAnswer<Font> noImagePlaceholderFont() const override;
  // Equal to the size KADefaultSettingsTheme answers, but written out separately, so changing one
  // leaves the other at 414 by 740.
  std::optional<platform::ui::Size> preferredContentSize() const override { return platform::ui::Size{414, 740}; }
  KAThemeAnswer<Color> attachmentTableHeaderTextColor() const override { return answeredNone<Color>(); }
  KAThemeAnswer<Color> attachmentTableCellFileNameTextColor() const override { return answeredNone<Color>(); }
  KAThemeAnswer<Color> attachmentTableCellSizeLabelTextColor() const override { return answeredNone<Color>(); }
  KAThemeAnswer<Color> attachmentTableCellXButtonColor() const override { return answeredNone<Color>(); }
  KAThemeAnswer<Font> attachmentTableHeaderTextFont() const override { return Font::systemFont(17); }
  KAThemeAnswer<Font> attachmentTableCellFileNameTextFont() const override { return Font::systemFont(17); }
  KAThemeAnswer<Font> attachmentTableCellSizeLabelTextFont() const override { return Font::systemFont(12); }
  // Zero is an answer here, because the optional holds a value; a caller has to test the optional
  // and not the number.
  std::optional<std::int64_t> keyboardAppearance() const override { return 0; }
  KAThemeAnswer<Color> pickerViewBGColor() const override { return background(); }
  // The log and diagnostics views each pair background() with text(), which are opposite in both
  // appearances; changing one helper alone can cost the contrast.
  KAThemeAnswer<Color> systemLogViewBGColor() const override { return background(); }
  KAThemeAnswer<Color> systemLogTextColor() const override { return text(); }
  KAThemeAnswer<Color> diagnosticInfoBGColor() const override { return background(); }
  KAThemeAnswer<Color> diagnosticInfoTextColor() const override { return text(); }
  // The type is spelled out because answeredNone has no parameter to deduce it from.
  KAThemeAnswer<std::string> fontName() const override { return answeredNone<std::string>(); }

 private:
  // Black in the dark appearance, white otherwise; the texts the other way round.
  static Color background();
  static Color text();
  static Color placeholder();
};

}  // namespace kanalytics
