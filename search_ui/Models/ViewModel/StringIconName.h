#pragma once

#include <string>

namespace searchkit {

// The initials a row shows in place of a picture: the first characters of the first two words, or
// the first two characters of a single word, upper-cased; empty for a text without words.
// Characters are what the reader sees as one (an accented letter, an emoji with its modifiers).
std::string iConName(const std::string& text);

}  // namespace searchkit
