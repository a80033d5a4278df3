#pragma once

#include <string>

namespace searchkit {

// A "+" or "00" followed by 6 to 14 digits, the whole text.
bool isPhoneNumber(const std::string& text);
// An address with a top-level part of 2 to 4 letters, in any case, the whole text.
bool isEmail(const std::string& text);
// The first character upper case and the rest lower case, for texts shown in sentence case; left
// as it is when the app has no localisation, and "" stays "".
void removeUpperCaseExcepFirstChar(std::string& text);

}  // namespace searchkit
