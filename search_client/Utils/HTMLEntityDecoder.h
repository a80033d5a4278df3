#pragma once

#include <optional>
#include <string>

namespace searchclient {

// Replaces HTML character references in texts from the search server by their characters: named
// ones from a fixed table, decimal "&#N;" and hexadecimal "&#xN;". What cannot be resolved stays as
// written; a decoded character is never decoded again. Safe from any thread.
class HTMLEntityDecoder {
 public:
  static std::string decodedHTMLEntities(const std::string& text);
  // One whole reference, "&" through ";".
  static std::optional<char32_t> decode(const std::string& entity);
  // The digits of a numeric reference in base 10 or 16.
  static std::optional<char32_t> decodeNumeric(const std::string& string, int base);
};

}  // namespace searchclient
