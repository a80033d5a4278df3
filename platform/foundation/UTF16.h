#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

// A range of a text counted in UTF-16 code units, the way the platform's strings count.
struct UTF16Range {
  std::size_t location = 0;
  std::size_t length = 0;

  std::size_t end() const { return location + length; }

  bool operator==(const UTF16Range&) const = default;
};

// Moves between UTF-8 byte offsets and UTF-16 unit offsets of one UTF-8 text.
class UTF16 {
 public:
  static std::size_t length(std::string_view text);
  // The byte offset where the unit at `offset` begins; absent past the end or inside a character
  // made of two units.
  static std::optional<std::size_t> utf8Offset(std::string_view text, std::size_t offset);
  // The units before byte `offset` (clamped to the text); a byte inside a character counts that
  // character whole.
  static std::size_t utf16Offset(std::string_view text, std::size_t offset);
};

}  // namespace platform
