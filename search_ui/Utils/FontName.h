#pragma once

#include <string>

#include "platform/ui/Font.h"

namespace searchkit {

// A weight of a font family, by the word its face names end with.
enum class FontTypes { regular = 0, light = 1, bold = 2, medium = 3, thin = 4 };

// The font's family with another weight: its name up to the first "-", then "-" and the weight's
// word. The face need not exist.
std::string getFontName(const platform::ui::Font& font, FontTypes of);

}  // namespace searchkit
