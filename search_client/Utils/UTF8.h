#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace searchclient {

// UTF-8 text, byte by byte, as the text clean-up and the event stream need it.
class UTF8 {
 public:
  // True when the bytes are well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
  static bool isValid(std::string_view bytes);
  // Appends one Unicode scalar value.
  static void append(std::string& text, char32_t codePoint);
  // The scalar value that starts at `position`, and moves `position` past it; absent (and one byte
  // skipped) for bytes that are not well-formed there.
  static std::optional<char32_t> next(std::string_view bytes, std::size_t& position);
  // The bytes as text, each maximal ill-formed part replaced by U+FFFD, as a UTF-8 decoder of the
  // web reads them.
  static std::string decodeReplacingInvalid(std::string_view bytes);
};

}  // namespace searchclient
