#include "platform/foundation/UTF16.h"

namespace platform {
namespace {

// How many bytes the character starting with `lead` takes, and how many UTF-16 units (also a
// position counted in both).
struct CharacterSize {
  std::size_t bytes;
  std::size_t units;
};

CharacterSize characterSize(unsigned char lead) {
  if (lead >= 0xF0) return {4, 2};
  if (lead >= 0xE0) return {3, 1};
  if (lead >= 0xC0) return {2, 1};
  // ASCII, or a stray continuation byte counted as one replacement character.
  return {1, 1};
}

// Walks whole characters from the start while `more(bytes, units)` holds; where it stopped.
template <typename More>
CharacterSize walk(std::string_view text, More more) {
  CharacterSize at{0, 0};
  while (at.bytes < text.size() && more(at)) {
    const auto size = characterSize(static_cast<unsigned char>(text[at.bytes]));
    at.bytes += size.bytes;
    at.units += size.units;
  }
  return at;
}

}  // namespace

std::size_t UTF16::length(std::string_view text) { return utf16Offset(text, text.size()); }

std::optional<std::size_t> UTF16::utf8Offset(std::string_view text, std::size_t offset) {
  const auto at = walk(text, [offset](CharacterSize at) { return at.units < offset; });
  if (at.units != offset || at.bytes > text.size()) return std::nullopt;
  return at.bytes;
}

std::size_t UTF16::utf16Offset(std::string_view text, std::size_t offset) {
  return walk(text, [offset](CharacterSize at) { return at.bytes < offset; }).units;
}

}  // namespace platform
