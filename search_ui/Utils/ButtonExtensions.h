#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"

namespace searchkit {

// The button's current title, else its current image as a template, set again for `controlState`,
// and the button tinted `tintColor`.
void changeTintColor(platform::ui::Button& button, const platform::ui::Color& tintColor,
                     platform::ui::ControlState controlState);

}  // namespace searchkit
