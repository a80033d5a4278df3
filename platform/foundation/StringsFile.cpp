/*
 * Parses a string table with a small recursive-descent parser that eats the text from the front.
 * One view of the unread text is the whole parsing state: each step removes what it accepts, and a
 * failure anywhere is passed up until the entire parse is absent. Quoted strings are copied byte
 * by byte with their escapes resolved, so UTF-8 in the source passes through untouched.
 */
#include "platform/foundation/StringsFile.h"

#include <cstdint>

namespace platform {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Writes one code point as one to four bytes: the lead byte carries the top bits, each further
// byte six more. 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29). Surrogates must be combined
// before the call.
void appendUtf8(std::string& out, std::uint32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | point >> 6);
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | point >> 12);
    out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | point >> 18);
    out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// Holds a view, not a copy, so the text must outlive the parser.
class StringsParser {
 public:
  explicit StringsParser(std::string_view text) : rest_(text) {
    if (rest_.starts_with(kByteOrderMark)) rest_.remove_prefix(kByteOrderMark.size());
  }

  std::optional<StringsFile::Table> table() {
    StringsFile::Table entries;
    while (skipFiller() && !rest_.empty()) {
      auto key = quoted();
      if (!key || !skipFiller() || !consume('=') || !skipFiller()) return std::nullopt;
      auto value = quoted();
      if (!value || !skipFiller() || !consume(';')) return std::nullopt;
      entries.insert_or_assign(std::move(*key), std::move(*value));
    }
    // Text remains here when a comment was left open, since skipFiller then stops in front of it.
    // That is how such a file is told from one that ended normally.
    if (!rest_.empty()) return std::nullopt;
    return entries;
  }

 private:
  // Skips whitespace and comments; false on a comment left open.
  bool skipFiller() {
    while (!rest_.empty()) {
      if (rest_.front() == ' ' || rest_.front() == '\t' || rest_.front() == '\n' || rest_.front() == '\r') {
        rest_.remove_prefix(1);
      } else if (rest_.starts_with("//")) {
        const auto end = rest_.find('\n');
        // A line comment may end with the text instead of a line break.
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
      } else if (rest_.starts_with("/*")) {
        const auto end = rest_.find("*/", 2);
        if (end == std::string_view::npos) return false;
        rest_.remove_prefix(end + 2);
      } else {
        break;
      }
    }
    return true;
  }

  bool consume(char expected) {
    if (rest_.empty() || rest_.front() != expected) return false;
    rest_.remove_prefix(1);
    return true;
  }

  // Line breaks inside the quotes are kept as they are. Text that ends before the closing quote
  // gives no value.
  std::optional<std::string> quoted() {
    if (!consume('"')) return std::nullopt;
    std::string text;
    while (!rest_.empty()) {
      const char c = rest_.front();
      rest_.remove_prefix(1);
      if (c == '"') return text;
      if (c != '\\') {
        text += c;
      } else if (!escape(text)) {
        return std::nullopt;
      }
    }
    return std::nullopt;
  }

  // Called with the backslash already consumed. An unknown escape fails instead of being kept
  // literally, which makes the whole table absent.
  bool escape(std::string& text) {
    if (rest_.empty()) return false;
    const char c = rest_.front();
    rest_.remove_prefix(1);
    switch (c) {
      case '"':
      case '\\':
      case '\'':
        text += c;
        return true;
      case 'n':
        text += '\n';
        return true;
      case 't':
        text += '\t';
        return true;
      case 'r':
        text += '\r';
        return true;
      case 'u':
      case 'U':
        return unicodeEscape(text);
      default:
        return false;
    }
  }

  // After "\u": four hex digits, and for a high surrogate a second "\uXXXX" with the low one.
  bool unicodeEscape(std::string& text) {
    const auto first = hex4();
    // A low surrogate cannot come first; it has a meaning only after a high one.
    if (!first || (*first >= 0xDC00 && *first <= 0xDFFF)) return false;
    if (*first < 0xD800 || *first > 0xDBFF) {
      appendUtf8(text, *first);
      return true;
    }
    if (!rest_.starts_with("\\u") && !rest_.starts_with("\\U")) return false;
    rest_.remove_prefix(2);
    const auto second = hex4();
    if (!second || *second < 0xDC00 || *second > 0xDFFF) return false;
    appendUtf8(text, 0x10000 + ((*first - 0xD800) << 10) + (*second - 0xDC00));
    return true;
  }

  // Consumes the four digits only when all of them are valid, upper or lower case; "00e9" gives
  // 0xE9.
  std::optional<std::uint32_t> hex4() {
    if (rest_.size() < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = rest_[static_cast<std::size_t>(i)];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return std::nullopt;
      value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    rest_.remove_prefix(4);
    return value;
  }

  std::string_view rest_;
};

}  // namespace

std::optional<StringsFile::Table> StringsFile::parse(std::string_view text) {
  return StringsParser(text).table();
}

}  // namespace platform
