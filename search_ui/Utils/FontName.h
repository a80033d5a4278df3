#pragma once

#include <string>

#include "platform/ui/Font.h"

namespace searchkit {

// The font's family with another weight: its name up to the first "-", then "-" and `weight`.
std::string getFontName(const platform::ui::Font& font, const std::string& weight);

}  // namespace searchkit
