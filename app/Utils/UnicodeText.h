#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace keyvant {

// UTF-8 text handled by characters the way the platform's string operations see them. Malformed
// bytes count as replacement characters and are kept as they are.
class UnicodeText {
 public:
  using CodePointTest = std::function<bool(char32_t)>;

  // The user-perceived characters (grapheme clusters), in order.
  static std::vector<std::string> characters(std::string_view text);
  // Without the code points at either end for which `drop` holds.
  static std::string_view trimming(std::string_view text, const CodePointTest& drop);
  // Without every code point for which `drop` holds.
  static std::string removing(std::string_view text, const CodePointTest& drop);
  // The leading whole characters, at most `maxCharacters` of them in at most `maxBytes` bytes.
  static std::string_view prefix(std::string_view text, std::size_t maxCharacters, std::size_t maxBytes);
  // Letters, marks and numbers of every script.
  static bool isAlphanumeric(char32_t codePoint);
  // Spaces, tabs, line and paragraph breaks of every script.
  static bool isWhitespaceOrNewline(char32_t codePoint);
  // The text as one line a person reads: each run of line breaks, separators and tabs, with the
  // blanks beside it, becomes one blank (none at either end); controls and format characters
  // (direction marks, embeddings, overrides and isolates, zero-width spaces, soft hyphens) are left
  // out, except a joiner or non-joiner between two shown characters and the tags of an emoji tag
  // sequence, which the scripts and flags that use them need.
  static std::string singleLine(std::string_view text);
  // Every whitespace-delimited word with its first letter upper case and the others lower case.
  static std::string capitalized(std::string_view text);
  // Every letter upper case, by the rules of no particular language.
  static std::string uppercased(std::string_view text);
  // Every letter lower case, by the same rules.
  static std::string lowercased(std::string_view text);
};

}  // namespace keyvant
