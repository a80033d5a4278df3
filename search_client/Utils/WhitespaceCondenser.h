#pragma once

#include <string>

namespace searchclient {

// Collapses the line breaks and runs of spaces texts bring from their source.
class WhitespaceCondenser {
 public:
  // Cuts the text at every white space or line break (Unicode space separators, U+0009 to U+000D,
  // U+0085, U+2028, U+2029), drops the empty pieces and joins the rest with one space.
  static std::string condenseWhitespace(const std::string& text);
};

}  // namespace searchclient
