#pragma once

#include <string>
#include <string_view>

namespace platform {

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
  // Unicode full case folding: texts that differ only in case fold alike ("ß" and "SS"); accents
  // stay.
  static std::string caseFolded(std::string_view text);
  // The first user-perceived character (grapheme cluster); empty for an empty text.
  static std::string_view firstCharacter(std::string_view text);
};

}  // namespace platform
