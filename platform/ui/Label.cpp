/*
 * Keeps plain and attributed text side by side, with the attributed one winning whenever both are
 * set.
 */
#include "platform/ui/Label.h"

namespace platform::ui {

Label::Label() : Label(Rect{}) {}

Label::Label(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

std::optional<std::string> Label::text() const {
  if (attributedText_) return attributedText_->string();
  return text_;
}

void Label::setText(std::optional<std::string> text) {
  text_ = std::move(text);
  // Without this the old attributed text would go on hiding the new plain text.
  attributedText_.reset();
}

std::optional<AttributedString> Label::attributedText() const {
  if (attributedText_) return attributedText_;
  if (!text_) return std::nullopt;
  // Built afresh on each call, so it follows later changes of font and colour.
  return AttributedString(*text_, {font_, textColor_, std::nullopt, std::nullopt});
}

Size Label::intrinsicContentSize() const {
  const auto shown = text();
  if (!shown || shown->empty()) return {0, 0};
  return {font_.widthOf(*shown), font_.lineHeight()};
}

}  // namespace platform::ui
