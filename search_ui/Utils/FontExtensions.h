#pragma once

#include "platform/ui/Font.h"

namespace searchkit {

// The font without the bold trait, other traits and the size kept; the font itself when it is
// not bold or the family has no face without it.
platform::ui::Font removeBold(const platform::ui::Font& font);

}  // namespace searchkit
