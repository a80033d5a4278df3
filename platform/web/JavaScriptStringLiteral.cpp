/*
 * Decodes a quoted script string into UTF-8 in one pass. Plain bytes are copied as they stand,
 * while numeric escapes go through hexValue() and then the append lambda, which joins surrogate
 * pairs and encodes with appendUTF8(). A high surrogate is held back until what follows it is
 * known, so code that writes to the value directly must flush it first.
 */
#include "platform/web/JavaScriptStringLiteral.h"

#include <cstdint>

namespace platform::web {
namespace {

std::optional<std::uint32_t> hexValue(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : digits) {
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = value * 16 + digit;
    // Checking after each digit also prevents overflow: the value is at most 0x10FFFF before it is
    // multiplied by 16, which fits in 32 bits however many digits follow.
    if (value > 0x10FFFF) return std::nullopt;
  }
  return value;
}

// Picks one to four bytes by the size of the code: 0xE9 becomes C3 A9. Surrogates must not get
// here; the append lambda swaps them for U+FFFD.
void appendUTF8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// One "\u" escape after the backslash and "u": four digits or braces; `i` moves past it.
std::optional<std::uint32_t> unicodeEscape(std::string_view text, std::size_t& i) {
  if (i < text.size() && text[i] == '{') {
    // The search may run past the literal's closing quote, but hexValue() then meets the quote and
    // rejects the escape.
    const auto close = text.find('}', i);
    if (close == std::string_view::npos) return std::nullopt;
    const auto value = hexValue(text.substr(i + 1, close - i - 1));
    i = close + 1;
    return value;
  }
  if (i + 4 > text.size()) return std::nullopt;
  const auto value = hexValue(text.substr(i, 4));
  i += 4;
  return value;
}

}  // namespace

std::optional<std::string> JavaScriptStringLiteral::read(std::string_view text, std::size_t& end) {
  if (text.empty() || (text[0] != '"' && text[0] != '\'')) return std::nullopt;
  const char quote = text[0];
  std::string value;
  // A lone high surrogate waits for its partner.
  std::optional<std::uint32_t> high;
  const auto append = [&value, &high](std::uint32_t code) {
    if (high && code >= 0xDC00 && code <= 0xDFFF) {
      // Each half carries ten bits. D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      appendUTF8(value, 0x10000 + ((*high - 0xD800) << 10) + (code - 0xDC00));
      high.reset();
      return;
    }
    // The held surrogate found no partner, so it turns into U+FFFD before the new code is handled.
    // If that code is another high surrogate, it waits in turn.
    if (high) appendUTF8(value, 0xFFFD);
    high.reset();
    if (code >= 0xD800 && code <= 0xDBFF) {
      high = code;
    } else {
      appendUTF8(value, code >= 0xDC00 && code <= 0xDFFF ? 0xFFFD : code);
    }
  };
  const auto flushHigh = [&value, &high] {
    if (high) appendUTF8(value, 0xFFFD);
    high.reset();
  };
  std::size_t i = 1;
  while (i < text.size()) {
    const char c = text[i];
    if (c == quote) {
      flushHigh();
      // `end` is written only on success; after a failure the caller's value is unchanged.
      end = i + 1;
      return value;
    }
    if (c == '\n' || c == '\r') return std::nullopt;
    if (c != '\\') {
      flushHigh();
      value += c;
      ++i;
      continue;
    }
    if (++i >= text.size()) return std::nullopt;
    const char escaped = text[i++];
    switch (escaped) {
      case 'n':
        append('\n');
        break;
      case 'r':
        append('\r');
        break;
      case 't':
        append('\t');
        break;
      case 'b':
        append('\b');
        break;
      case 'f':
        append('\f');
        break;
      case 'v':
        append('\v');
        break;
      case '0':
        // A zero escape followed by a digit would be an old octal escape, which is refused like
        // "\1" to "\9" below.
        if (i < text.size() && text[i] >= '0' && text[i] <= '9') return std::nullopt;
        append(0);
        break;
      case 'x': {
        const auto code = i + 2 <= text.size() ? hexValue(text.substr(i, 2)) : std::nullopt;
        if (!code) return std::nullopt;
        i += 2;
        append(*code);
        break;
      }
      case 'u': {
        const auto code = unicodeEscape(text, i);
        if (!code) return std::nullopt;
        append(*code);
        break;
      }
      // "\r\n" counts as one line break. The held surrogate is not flushed, so a pair split by a
      // continuation still joins.
      case '\r':
        // A line continuation adds nothing.
        if (i < text.size() && text[i] == '\n') ++i;
        break;
      case '\n':
        break;
      default:
        if (escaped >= '1' && escaped <= '9') return std::nullopt;
        // Any other escaped character stands for itself, so "\/" gives "/".
        flushHigh();
        value += escaped;
    }
  }
  return std::nullopt;
}

}  // namespace platform::web
