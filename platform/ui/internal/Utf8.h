#pragma once

#include <string>
#include <vector>

namespace platform::ui {

// Text as the keyboard and a secure field see it: one character per code point.
class Utf8 {
 public:
  // Each code point's bytes; a stray byte stands for itself.
  static std::vector<std::string> codePoints(const std::string& text);
  // One bullet per character, as a secure field shows its text.
  static std::string masked(const std::string& text);
};

}  // namespace platform::ui
