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
// The last of the pieces the text splits into at `separator`, empty pieces kept: the whole text
// when the separator does not occur, and "" when the text ends with it.
std::string getLastSubString(const std::string& text, const std::string& separator);
// The text without its last user-perceived character; "" stays "".
std::string droppingLastCharacter(const std::string& text);

}  // namespace searchkit
