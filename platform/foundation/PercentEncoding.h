#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/CharacterSet.h"

namespace platform {

// "%XX" escapes over the UTF-8 bytes of a text.
class PercentEncoding {
 public:
  // Every byte outside `allowed` becomes "%XX" with upper-case hex digits.
  static std::string encode(std::string_view text, const CharacterSet& allowed);
  // Absent when an escape is malformed ("%zz", a lone or truncated "%") or the bytes are not UTF-8.
  static std::optional<std::string> decode(std::string_view text);
  // The same without the UTF-8 check, for raw bytes as a server receives them.
  static std::optional<std::string> decodeBytes(std::string_view text);
  // The decoded text, or `text` unchanged when it does not decode, so a stray escape in a URL component
  // is shown as written rather than lost.
  static std::string decodeOrKeep(std::string_view text);
  // True when every "%" starts a well-formed escape and every other byte is in `allowed`.
  static bool isEncoded(std::string_view text, const CharacterSet& allowed);
};

}  // namespace platform
