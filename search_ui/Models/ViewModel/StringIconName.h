#pragma once

#include <string>

namespace searchkit {

// The initials a row shows in place of a picture: the first characters of the first two words, or
// else the first two characters of the whole text, leading spaces included, upper-cased.
// Characters are what the reader sees as one (an accented letter, an emoji with its modifiers).
std::string iConName(const std::string& text);

}  // namespace searchkit
