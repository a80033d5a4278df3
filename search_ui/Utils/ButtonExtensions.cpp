/*
 * Recolours a button by setting its current title or image again for one control state, then
 * tinting the whole button.
 */
#include "search_ui/Utils/ButtonExtensions.h"

#include "platform/ui/Image.h"

namespace searchkit {

namespace ui = platform::ui;

void changeTintColor(ui::Button& button, const ui::Color& tintColor, ui::ControlState controlState) {
  if (const auto title = button.currentTitle()) {
    button.setTitle(title, controlState);
  } else if (const auto image = button.currentImage()) {
    // A template image is painted in the tint colour instead of its own. A button with a title
    // does not get here, so its image keeps its rendering mode.
    button.setImage(image->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate), controlState);
  }
  button.setTintColor(tintColor);
}

}  // namespace searchkit
