/*
 * Lets the button take a new background colour, then restores the earlier one if the result is
 * fully transparent.
 */
#include "search_ui/Settings/NeverClearButton.h"

namespace searchkit {

void NeverClearButton::setBackgroundColor(std::optional<platform::ui::Color> color) {
  const auto before = backgroundColor();
  Button::setBackgroundColor(std::move(color));
  const auto& now = backgroundColor();
  if (now && now->components().alpha == 0) Button::setBackgroundColor(before);
}

}  // namespace searchkit
