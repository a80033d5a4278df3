#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace searchkit {

// The label takes `font` under constraint layout; from system 10 it follows the user's text size
// by itself. The headless platform has no text-size setting, so the font is taken as it is.
void customFontScaleFactor(platform::ui::Label& label, const platform::ui::Font& font);

}  // namespace searchkit
