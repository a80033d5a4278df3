#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The platform's two white-space sets.
enum class WhitespaceSet {
  // Space separators (category Zs) and tab; line breaks are not white space here.
  whitespaces,
  // The same with U+000A to U+000D, U+0085, U+2028 and U+2029.
  whitespacesAndNewlines,
};

// Unicode text operations the way the platform's string and predicate classes do them.
class TextMatching {
 public:
  // Whether the whole of `text` matches the ICU regular expression `pattern`; a pattern that
  // does not compile matches nothing.
  static bool matchesWhole(std::string_view text, std::string_view pattern, bool ignoringCase = false);
  // Every letter upper (lower) case by the rules of no particular language; one character may
  // become several.
  static std::string uppercased(std::string_view text);
  static std::string lowercased(std::string_view text);
  // Lower case in composed form (NFC), so that canonically equal texts compare equal.
  static std::string lowercasedComposed(std::string_view text);
  // Every word (between white space and line breaks) with its first letter upper case and the
  // others lower case.
  static std::string capitalized(std::string_view text);
  // Unicode full case folding: texts that differ only in case fold alike ("ß" and "SS"); accents
  // stay.
  static std::string caseFolded(std::string_view text);
  // The first user-perceived character (grapheme cluster); empty for an empty text.
  static std::string_view firstCharacter(std::string_view text);
  // The byte offset where each user-perceived character ends, in order.
  static std::vector<std::size_t> characterEnds(std::string_view text);
  // The first `count` user-perceived characters, or the whole text when it has fewer.
  static std::string_view firstCharacters(std::string_view text, std::size_t count);
  // The text without members of `set` at either end.
  static std::string_view trimming(std::string_view text, WhitespaceSet set);
  // The pieces between runs of members of `set`, empty pieces dropped.
  static std::vector<std::string> components(std::string_view text, WhitespaceSet set);
};

}  // namespace platform
