/*
 * Declares the feedback look as virtual getters that all return nullopt, so a host theme overrides
 * just the entries it wants to change. Entries of type KAThemeAnswer have three states:
 * unanswered, answered with none, and answered with a value. The plain optional entries have only
 * two, a value or no answer. KADefaultFeedbackTheme fills in nearly all of them.
 */
#pragma once

#include <cstdint>
#include <string>

#include "KAnalytics/Theme/KAThemeAnswer.h"
#include "KAnalytics/Theme/KAThemeObject.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Size.h"

namespace kanalytics {

// The host's look for the SDK's feedback form, its lists, the image picker and the log and
// diagnostics views. An entry answering nothing (std::nullopt) is not answered.
class KAFeedbackTheme : public KAThemeObject {
 public:
  using Color = platform::ui::Color;
  using Font = platform::ui::Font;

  // This nullopt empties the outer optional, which means unanswered. An override that returns an
  // empty std::optional<Color> fills the outer one instead and so answers none; answeredNone says
  // that more clearly.
  virtual KAThemeAnswer<Color> viewBGColor() const { return std::nullopt; }
  // KADefaultFeedbackTheme does not override this one, so it is unanswered there too.
  virtual KAThemeAnswer<Color> contentBGColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> switchOnTintColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> switchOffTintColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> switchThumbTintColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> switchTintColor() const { return std::nullopt; }
  // No answered none is possible here; the default theme answers 1.0 to leave the size unchanged.
  virtual std::optional<double> switchScale() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> textFieldTextColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> textFieldPlaceholderColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> textViewTextColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> textViewPlaceholderColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> accessoryViewBGColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> accessoryHeaderTextColor() const { return std::nullopt; }
  // The default theme works this out from the navigation theme on each call, so two calls can give
  // different colours.
  virtual KAThemeAnswer<Color> accessorySubHeaderTextColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> collectionViewCellBorderColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> separatorColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Font> textFieldFont() const { return std::nullopt; }
  virtual KAThemeAnswer<Font> textViewFont() const { return std::nullopt; }
  virtual KAThemeAnswer<Font> keyboardAccessoryHeaderFont() const { return std::nullopt; }
  virtual KAThemeAnswer<Font> keyboardAccessorySubHeaderFont() const { return std::nullopt; }
  // The default theme answers size 28 semibold here, against 12 to 17 for its other fonts.
  virtual KAThemeAnswer<Font> noImagePlaceholderFont() const { return std::nullopt; }
  virtual std::optional<platform::ui::Size> preferredContentSize() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> attachmentTableHeaderTextColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> attachmentTableCellFileNameTextColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> attachmentTableCellSizeLabelTextColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> attachmentTableCellXButtonColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Font> attachmentTableHeaderTextFont() const { return std::nullopt; }
  virtual KAThemeAnswer<Font> attachmentTableCellFileNameTextFont() const { return std::nullopt; }
  virtual KAThemeAnswer<Font> attachmentTableCellSizeLabelTextFont() const { return std::nullopt; }
  // The platform's keyboard-appearance value.
  virtual std::optional<std::int64_t> keyboardAppearance() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> pickerViewBGColor() const { return std::nullopt; }
  // Background and text are separate entries: a theme that answers only one leaves the other to
  // the screen's own look, and the two may then clash.
  virtual KAThemeAnswer<Color> systemLogViewBGColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> systemLogTextColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> diagnosticInfoBGColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> diagnosticInfoTextColor() const { return std::nullopt; }
  // Non-zero: the light drop-down arrow; zero: the dark one.
  virtual std::optional<std::int64_t> dropDownImage() const { return std::nullopt; }
  // Text has the same three states: a name, an answered none as in KADefaultFeedbackTheme, or no
  // answer.
  virtual KAThemeAnswer<std::string> fontName() const { return std::nullopt; }
};

}  // namespace kanalytics
