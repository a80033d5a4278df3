#pragma once

#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace platform::ui {

enum class TextAlignment { natural, left, center, right, justified };
enum class LineBreakMode { byWordWrapping, byCharWrapping, byClipping, byTruncatingHead, byTruncatingTail, byTruncatingMiddle };

// Text on the screen. Like the platform's, it lets touches through to the view behind it.
class Label : public View {
 public:
  Label();
  explicit Label(Rect frame);

  // The attributed text's characters when there is attributed text.
  std::optional<std::string> text() const;
  // Replaces any attributed text.
  void setText(std::optional<std::string> text);
  // The attributed text, else the plain text in the label's font and colour.
  std::optional<AttributedString> attributedText() const;
  void setAttributedText(std::optional<AttributedString> text) { attributedText_ = std::move(text); }

  const Font& font() const { return font_; }
  void setFont(Font font) { font_ = std::move(font); }
  const Color& textColor() const { return textColor_; }
  void setTextColor(Color color) { textColor_ = std::move(color); }
  TextAlignment textAlignment() const { return textAlignment_; }
  void setTextAlignment(TextAlignment alignment) { textAlignment_ = alignment; }
  // Zero means as many lines as the text needs.
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines) { numberOfLines_ = lines; }
  LineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(LineBreakMode mode) { lineBreakMode_ = mode; }
  bool adjustsFontForContentSizeCategory() const { return adjustsFontForContentSizeCategory_; }
  void setAdjustsFontForContentSizeCategory(bool adjusts) { adjustsFontForContentSizeCategory_ = adjusts; }
  // Whether the font shrinks for the text to fit the width.
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
  void setAdjustsFontSizeToFitWidth(bool adjusts) { adjustsFontSizeToFitWidth_ = adjusts; }
  bool allowsDefaultTighteningForTruncation() const { return allowsTightening_; }
  void setAllowsDefaultTighteningForTruncation(bool allows) { allowsTightening_ = allows; }
  // The text on one line in the label's font; nothing without text.
  Size intrinsicContentSize() const override;

  // Draws the label now, its text in its bounds, as the screen does when it shows it.
  void display() { drawText(bounds()); }
  // Draws the text within `rect`; headless, that is noting where and in which font. Subclasses
  // change the rectangle or the font first.
  virtual void drawText(Rect rect) { textDrawing_ = TextDrawing{rect, font_}; }
  struct TextDrawing {
    Rect rect;
    Font font;
  };
  // The last drawing of the text; absent before the first.
  const std::optional<TextDrawing>& textDrawing() const { return textDrawing_; }

 private:
  std::optional<std::string> text_;
  std::optional<AttributedString> attributedText_;
  Font font_ = Font::systemFont(17);
  Color textColor_ = Color::darkText();
  TextAlignment textAlignment_ = TextAlignment::natural;
  int numberOfLines_ = 1;
  LineBreakMode lineBreakMode_ = LineBreakMode::byTruncatingTail;
  bool adjustsFontForContentSizeCategory_ = false;
  bool allowsTightening_ = false;
  bool adjustsFontSizeToFitWidth_ = false;
  std::optional<TextDrawing> textDrawing_;
};

}  // namespace platform::ui
