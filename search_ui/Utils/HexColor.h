#pragma once

#include <string>

#include "platform/ui/Color.h"

namespace searchkit {

// "RRGGBB", with or without one leading "#", any case, blanks around it allowed; anything else
// is the system grey rather than an error.
platform::ui::Color hexStringToUIColor(const std::string& hex);

}  // namespace searchkit
