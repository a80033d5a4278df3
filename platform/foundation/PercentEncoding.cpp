/*
 * Turns bytes into percent escapes and back, one byte at a time. Decoding undoes the escapes first
 * and only then checks the result as UTF-8, since one character may be spread over several
 * escapes. Encoding makes no such check. Decoding and the test for encoded text share one escape
 * reader, so they agree on what is well formed.
 */
#include "platform/foundation/PercentEncoding.h"

#include <cstdint>

namespace platform {
namespace {

constexpr std::string_view kUpperHexDigits = "0123456789ABCDEF";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The byte an escape starting at `text[at]` stands for; absent when it is not "%" and two hex digits.
std::optional<char> escapedByte(std::string_view text, std::size_t at) {
  // Callers pass `at` below text.size(), so the subtraction cannot wrap; a final "%4" leaves 2 and
  // is refused.
  if (text.size() - at < 3) return std::nullopt;
  const int high = hexValue(text[at + 1]);
  const int low = hexValue(text[at + 2]);
  if (high < 0 || low < 0) return std::nullopt;
  // For "%C3" this is 12 << 4 | 3, the byte 0xC3.
  return static_cast<char>(high << 4 | low);
}

// What a UTF-8 lead byte announces: the sequence length, its payload bits and the smallest code
// point that needs this length (anything below is an overlong form).
struct Utf8Lead {
  std::size_t length;
  std::uint32_t payload;
  std::uint32_t smallest;
};

std::optional<Utf8Lead> utf8Lead(unsigned char byte) {
  if (byte < 0x80) return Utf8Lead{1, byte, 0};
  if ((byte & 0xE0) == 0xC0) return Utf8Lead{2, byte & 0x1Fu, 0x80};
  if ((byte & 0xF0) == 0xE0) return Utf8Lead{3, byte & 0x0Fu, 0x800};
  if ((byte & 0xF8) == 0xF0) return Utf8Lead{4, byte & 0x07u, 0x10000};
  // A continuation byte (0x80 to 0xBF), or one from 0xF8 up, cannot begin a sequence.
  return std::nullopt;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = utf8Lead(static_cast<unsigned char>(text[i]));
    if (!lead || text.size() - i < lead->length) return false;
    std::uint32_t codePoint = lead->payload;
    for (std::size_t k = 1; k < lead->length; ++k) {
      const auto continuation = static_cast<unsigned char>(text[i + k]);
      if ((continuation & 0xC0) != 0x80) return false;
      codePoint = codePoint << 6 | (continuation & 0x3Fu);
    }
    // The bytes C0 AF carry 0x2F, below the 0x80 that two bytes require, so they are refused as
    // overlong.
    if (codePoint < lead->smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return false;
    }
    i += lead->length;
  }
  return true;
}

}  // namespace

std::string PercentEncoding::encode(std::string_view text, const CharacterSet& allowed) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (allowed.contains(c)) {
      out += c;
    } else {
      // Unsigned, because a negative char would give a negative index: 0xE9 splits into 14 and 9,
      // giving "%E9".
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kUpperHexDigits[byte >> 4];
      out += kUpperHexDigits[byte & 0x0F];
    }
  }
  return out;
}

std::optional<std::string> PercentEncoding::decode(std::string_view text) {
  auto out = decodeBytes(text);
  if (!out || !isValidUtf8(*out)) return std::nullopt;
  return out;
}

std::optional<std::string> PercentEncoding::decodeBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    const auto byte = escapedByte(text, i);
    if (!byte) return std::nullopt;
    out += *byte;
    // The loop's own increment passes the third character. Decoded bytes are not looked at again,
    // so "%2541" gives "%41".
    i += 2;
  }
  return out;
}

std::string PercentEncoding::decodeOrKeep(std::string_view text) {
  return decode(text).value_or(std::string(text));
}

bool PercentEncoding::isEncoded(std::string_view text, const CharacterSet& allowed) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      if (!escapedByte(text, i)) return false;
      i += 2;
    } else if (!allowed.contains(text[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace platform
