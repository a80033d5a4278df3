/*
 * Small checks and edits on text, which leave pattern matching, letter case and character
 * boundaries to TextMatching.
 */
#include "search_ui/Utils/StringExtensions.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/TextMatching.h"

namespace searchkit {
namespace {

constexpr const char* kPhonePattern = R"(^((\+)|(00))[0-9]{6,14}$)";
constexpr const char* kEmailPattern = R"([A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4})";

}  // namespace

bool isPhoneNumber(const std::string& text) { return platform::TextMatching::matchesWhole(text, kPhonePattern); }

bool isEmail(const std::string& text) { return platform::TextMatching::matchesWhole(text, kEmailPattern, true); }

void removeUpperCaseExcepFirstChar(std::string& text) {
  if (text.empty() || !platform::Bundle::main().preferredLocalization()) return;
  const auto first = platform::TextMatching::firstCharacter(text);
  // The cut is at first.size() bytes, so a first character of several bytes stays whole.
  text = platform::TextMatching::uppercased(first) + platform::TextMatching::lowercased(text.substr(first.size()));
}

std::string getLastSubString(const std::string& text, const std::string& separator) {
  // An empty separator is ruled out first, since rfind would find it at the text's end and the
  // answer would be "". With "/", "a/b/c" gives "c".
  const auto at = separator.empty() ? std::string::npos : text.rfind(separator);
  return at == std::string::npos ? text : text.substr(at + separator.size());
}

std::string droppingLastCharacter(const std::string& text) {
  const auto ends = platform::TextMatching::characterEnds(text);
  // The last but one end is where the last character starts: "abc" has ends 1, 2, 3 and is cut at
  // 2.
  return ends.size() < 2 ? std::string() : text.substr(0, ends[ends.size() - 2]);
}

}  // namespace searchkit
