#pragma once

#include <string>
#include <string_view>

namespace keyvant {

// The app's additions to texts.
class StringExtension {
 public:
  // Whitespace and line breaks trimmed from both ends, then every space removed; tabs and line
  // breaks inside stay.
  static std::string removingSpaces(std::string_view text);
  // `separator` put before every character whose position (from 0) is a positive multiple of
  // `every`: "123456" every 3 with " " is "123 456". A count of 0 or less leaves the text as it is.
  static std::string separate(std::string_view text, int every, std::string_view separator);
};

}  // namespace keyvant
