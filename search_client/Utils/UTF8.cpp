/*
 * Reads and writes UTF-8 in two ways that treat bad bytes differently. Strict reading takes one
 * scalar value at a time, reports an ill-formed start and moves on by one byte; validation is a
 * loop over it that stops at the first failure. Lenient decoding checks bytes against the shape
 * their lead byte allows and replaces a whole broken prefix at once, writing the replacement
 * through the same encoder that callers use.
 */
#include "search_client/Utils/UTF8.h"

namespace searchclient {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

constexpr char32_t kReplacementCharacter = 0xFFFD;

// What a lead byte opens: the sequence's length and the range its second byte must fall in, which
// excludes overlong forms, surrogates and values past U+10FFFF. A length of 0: the byte opens nothing.
struct SequenceShape {
  std::size_t length;
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
};

// Bytes 80 to C1 and F5 to FF fall through to length 0: continuations, leads of overlong two-byte
// forms, and leads past U+10FFFF. The order matters, as E0 and ED need narrower second-byte
// ranges; ED must be tested before the E1 to EF range that contains it.
SequenceShape shapeOf(unsigned char lead) {
  if (lead < 0x80U) return {1};
  if (lead >= 0xC2U && lead <= 0xDFU) return {2};
  if (lead == 0xE0U) return {3, 0xA0, 0xBF};
  if (lead == 0xEDU) return {3, 0x80, 0x9F};
  if (lead >= 0xE1U && lead <= 0xEFU) return {3};
  if (lead == 0xF0U) return {4, 0x90, 0xBF};
  if (lead >= 0xF1U && lead <= 0xF3U) return {4};
  if (lead == 0xF4U) return {4, 0x80, 0x8F};
  return {0};
}

}  // namespace

// The position must be below the size, since the lead byte is read unchecked. E2 82 AC gives 2,
// then 0x82, then 0x20AC, each continuation adding six bits.
std::optional<char32_t> UTF8::next(std::string_view bytes, std::size_t& position) {
  const auto lead = static_cast<unsigned char>(bytes[position]);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if (lead < 0x80U) {
    ++position;
    return lead;
  } else if ((lead & 0xE0U) == 0xC0U) {
    length = 2;
    value = lead & 0x1FU;
    smallest = 0x80;
  } else if ((lead & 0xF0U) == 0xE0U) {
    length = 3;
    value = lead & 0x0FU;
    smallest = 0x800;
  } else if ((lead & 0xF8U) == 0xF0U) {
    length = 4;
    value = lead & 0x07U;
    smallest = 0x10000;
  } else {
    ++position;
    return std::nullopt;
  }
  // A sequence cut off by the end is rejected before its missing bytes could be read.
  if (position + length > bytes.size()) {
    ++position;
    return std::nullopt;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[position + i]);
    if (!isContinuation(byte)) {
      ++position;
      return std::nullopt;
    }
    value = (value << 6U) | (byte & 0x3FU);
  }
  // The bit pattern alone admits overlong forms: C0 80 yields 0, below the smallest value of 0x80
  // for two bytes.
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++position;
    return std::nullopt;
  }
  position += length;
  return value;
}

std::string UTF8::decodeReplacingInvalid(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::size_t position = 0;
  while (position < bytes.size()) {
    const auto shape = shapeOf(static_cast<unsigned char>(bytes[position]));
    // The lead byte counts as matched, so at least one byte is consumed per round, and a length of
    // 0 can never equal it and ends in a replacement.
    std::size_t matched = 1;
    while (matched < shape.length && position + matched < bytes.size()) {
      const auto byte = static_cast<unsigned char>(bytes[position + matched]);
      const bool fits =
          matched == 1 ? byte >= shape.secondLow && byte <= shape.secondHigh : isContinuation(byte);
      if (!fits) break;
      ++matched;
    }
    if (matched == shape.length) {
      text.append(bytes.substr(position, matched));
    } else {
      append(text, kReplacementCharacter);
    }
    // Skips just the bytes that fitted: E2 82 41 becomes one U+FFFD for the first two bytes, and
    // 41 is read afresh as "A".
    position += matched;
  }
  return text;
}

bool UTF8::isValid(std::string_view bytes) {
  std::size_t position = 0;
  while (position < bytes.size()) {
    if (!next(bytes, position)) return false;
  }
  return true;
}

// Does not check its argument: the caller must pass no surrogate and nothing above 0x10FFFF.
// U+20AC takes the three-byte branch and becomes E2 82 AC.
void UTF8::append(std::string& text, char32_t codePoint) {
  if (codePoint < 0x80) {
    text += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    text += static_cast<char>(0xC0U | (codePoint >> 6U));
    text += static_cast<char>(0x80U | (codePoint & 0x3FU));
  } else if (codePoint < 0x10000) {
    text += static_cast<char>(0xE0U | (codePoint >> 12U));
    text += static_cast<char>(0x80U | ((codePoint >> 6U) & 0x3FU));
    text += static_cast<char>(0x80U | (codePoint & 0x3FU));
  } else {
    text += static_cast<char>(0xF0U | (codePoint >> 18U));
    text += static_cast<char>(0x80U | ((codePoint >> 12U) & 0x3FU));
    text += static_cast<char>(0x80U | ((codePoint >> 6U) & 0x3FU));
    text += static_cast<char>(0x80U | (codePoint & 0x3FU));
  }
}

}  // namespace searchclient
