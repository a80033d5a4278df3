/*
 * Stores a button's titles, colours and images per control state and derives what it shows and its
 * natural size from them. The current title is looked up on each call, so a change of state or
 * title shows in the next measurement.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Image.h"

namespace platform::ui {

void Button::setTitle(std::optional<std::string> title, ControlState state) {
  titles_.set(state, std::move(title));
}

void Button::setAttributedTitle(std::optional<AttributedString> title, ControlState state) {
  attributedTitles_.set(state, std::move(title));
}

void Button::setTitleColor(std::optional<Color> color, ControlState state) {
  titleColors_.set(state, std::move(color));
}

void Button::setImage(std::shared_ptr<const Image> image, ControlState state) {
  // A null image is stored as nullopt, so no entry ever holds an empty pointer.
  images_.set(state, image ? std::optional(std::move(image)) : std::nullopt);
}

std::shared_ptr<const Image> Button::image(ControlState state) const {
  return images_.get(state).value_or(nullptr);
}

std::optional<std::string> Button::currentTitle() const {
  // An attributed title wins even when its text is empty.
  if (auto attributed = attributedTitle(state())) return attributed->string();
  return title(state());
}

Size Button::intrinsicContentSize() const {
  constexpr double kDefaultTitleSize = 15;
  const auto font = titleFont_.value_or(Font::systemFont(kDefaultTitleSize));
  // Without a title the width is that of an empty string, but the height is still one line.
  const auto title = currentTitle().value_or("");
  return {font.widthOf(title), font.lineHeight()};
}

}  // namespace platform::ui
