#include "platform/foundation/TextMatching.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

#include "platform/foundation/internal/IcuText.h"

namespace platform {
namespace {

using internal::icuText;
using internal::utf8Text;

}  // namespace

bool TextMatching::matchesWhole(std::string_view text, std::string_view pattern, bool ignoringCase) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::RegexPattern> compiled(
      icu::RegexPattern::compile(icuText(pattern), ignoringCase ? UREGEX_CASE_INSENSITIVE : 0, status));
  if (U_FAILURE(status) || !compiled) return false;
  const auto subject = icuText(text);
  const std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(subject, status));
  if (U_FAILURE(status) || !matcher) return false;
  const bool matched = matcher->matches(status);
  return U_SUCCESS(status) && matched;
}

std::string TextMatching::uppercased(std::string_view text) {
  return utf8Text(icuText(text).toUpper(icu::Locale::getRoot()));
}

std::string TextMatching::lowercased(std::string_view text) {
  return utf8Text(icuText(text).toLower(icu::Locale::getRoot()));
}

std::string TextMatching::caseFolded(std::string_view text) {
  // Plain ASCII folds to its lower case: the fast road for most names and queries.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string folded(text);
    for (auto& c : folded) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
  }
  return utf8Text(icuText(text).foldCase(U_FOLD_CASE_DEFAULT));
}

std::string_view TextMatching::firstCharacter(std::string_view text) {
  if (text.empty()) return text;
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::BreakIterator> breaks(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  const auto subject = icuText(text);
  if (U_FAILURE(status) || !breaks) return text.substr(0, 1);
  breaks->setText(subject);
  const int32_t end = breaks->following(0);
  // The first character's UTF-16 units, measured again in UTF-8 bytes.
  return text.substr(0, utf8Text(subject.tempSubString(0, end == icu::BreakIterator::DONE ? subject.length() : end)).size());
}

}  // namespace platform
