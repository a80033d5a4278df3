/*
 * Matches, changes case, splits and trims UTF-8 text with ICU's Unicode rules. Case changes and
 * matching convert to UTF-16 and, where text is returned, back again, with a shortcut for plain
 * ASCII in some of them. Functions that cut text at user-visible characters build on
 * characterEnds, which gives byte offsets into the original; trimming and splitting walk code
 * points directly in the UTF-8. When ICU reports an error, matching answers false and the other
 * functions that check for one fall back to simpler rules.
 */
#include "platform/foundation/TextMatching.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/foundation/internal/IcuText.h"

namespace platform {
namespace {

using internal::icuText;
using internal::utf8Text;

bool isMember(UChar32 c, WhitespaceSet set) {
  // Tab is a control character in Unicode, not a space separator, so it is tested by itself. The
  // line and paragraph breaks below count for the wider set.
  if (c == 0x09 || u_charType(c) == U_SPACE_SEPARATOR) return true;
  if (set == WhitespaceSet::whitespaces) return false;
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Walks the text's characters; `visit` gets each one with its byte range.
template <typename Visit>
void forEachCodePoint(std::string_view text, Visit visit) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t offset = 0;
  while (offset < length) {
    const std::int32_t start = offset;
    UChar32 c = 0;
    // Advances `offset` past one code point. A malformed sequence gives a negative `c`, and the
    // visitor still gets its byte range, so no bytes are skipped silently.
    U8_NEXT(bytes, offset, length, c);
    visit(c, static_cast<std::size_t>(start), static_cast<std::size_t>(offset));
  }
}

// Plain ASCII lower-cases, folds and composes alike: the fast road for most names and queries.
// None for any other text.
std::optional<std::string> asciiLowercased(std::string_view text) {
  // char may be signed, which would make bytes from 0x80 up negative and let them pass the
  // comparison without the cast.
  if (!std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::nullopt;
  }
  std::string lowered(text);
  for (auto& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

}  // namespace

// The pattern has to cover the text from end to end: "b" does not match "abc". It is compiled anew
// on each call, and a pattern that does not compile counts as no match.
bool TextMatching::matchesWhole(std::string_view text, std::string_view pattern, bool ignoringCase) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::RegexPattern> compiled(
      icu::RegexPattern::compile(icuText(pattern), ignoringCase ? UREGEX_CASE_INSENSITIVE : 0, status));
  if (U_FAILURE(status) || !compiled) return false;
  // The matcher keeps a reference to this string, so it must stay alive until the match is done.
  const auto subject = icuText(text);
  const std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(subject, status));
  if (U_FAILURE(status) || !matcher) return false;
  const bool matched = matcher->matches(status);
  return U_SUCCESS(status) && matched;
}

std::string TextMatching::uppercased(std::string_view text) {
  // The root locale keeps the result independent of the user's language: "i" becomes "I" even on a
  // Turkish system.
  return utf8Text(icuText(text).toUpper(icu::Locale::getRoot()));
}

std::string TextMatching::lowercased(std::string_view text) {
  return utf8Text(icuText(text).toLower(icu::Locale::getRoot()));
}

std::string TextMatching::lowercasedComposed(std::string_view text) {
  if (auto lowered = asciiLowercased(text)) return *lowered;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status) || !nfc) return lowercased(text);
  auto lowered = nfc->normalize(icuText(text), status).toLower(icu::Locale::getRoot());
  // Composed a second time because lowering can create a pair that composes: "J" with a combining
  // caron (U+030C) has no single capital, but "j" with it becomes U+01F0.
  lowered = nfc->normalize(lowered, status);
  return U_SUCCESS(status) ? utf8Text(lowered) : lowercased(text);
}

// Only whitespace starts a new word, so "jean-luc PICARD" becomes "Jean-luc Picard".
std::string TextMatching::capitalized(std::string_view text) {
  std::string result;
  bool atWordStart = true;
  std::size_t start = 0;
  for (const std::size_t end : characterEnds(text)) {
    const std::string_view character = text.substr(start, end - start);
    start = end;
    UChar32 first = 0;
    std::int32_t offset = 0;
    // The first code point decides for the whole character; "\r\n" is one character and is judged
    // by its "\r".
    U8_NEXT(reinterpret_cast<const std::uint8_t*>(character.data()), offset, static_cast<std::int32_t>(character.size()), first);
    const bool isSpace = first >= 0 && isMember(first, WhitespaceSet::whitespacesAndNewlines);
    result += isSpace ? std::string(character) : atWordStart ? uppercased(character) : lowercased(character);
    atWordStart = isSpace;
  }
  return result;
}

// Folding is meant for comparing, not for display: "Straße" and "STRASSE" both become "strasse".
// It does not compose, unlike lowercasedComposed.
std::string TextMatching::caseFolded(std::string_view text) {
  if (auto folded = asciiLowercased(text)) return *folded;
  return utf8Text(icuText(text).foldCase(U_FOLD_CASE_DEFAULT));
}

std::string_view TextMatching::firstCharacter(std::string_view text) { return firstCharacters(text, 1); }

// Returns the byte offset just past each user-visible character, in rising order. For "aéb" with a
// single-code-point "é" that is 1, 3, 4.
std::vector<std::size_t> TextMatching::characterEnds(std::string_view text) {
  std::vector<std::size_t> ends;
  if (text.empty()) return ends;
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::BreakIterator> breaks(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  const auto subject = icuText(text);
  if (U_FAILURE(status) || !breaks) {
    // Without break rules each code point stands alone.
    forEachCodePoint(text, [&](UChar32, std::size_t, std::size_t end) { ends.push_back(end); });
    return ends;
  }
  breaks->setText(subject);
  // Break positions are UTF-16 units; each character is measured again in UTF-8 bytes.
  std::int32_t start = 0;
  std::size_t bytes = 0;
  for (std::int32_t end = breaks->following(0); end != icu::BreakIterator::DONE; end = breaks->next()) {
    // The sums land on offsets of the original because well-formed UTF-8 comes back from UTF-16
    // with the same number of bytes.
    bytes += utf8Text(subject.tempSubString(start, end - start)).size();
    ends.push_back(bytes);
    start = end;
  }
  return ends;
}

// The result is a view into `text` and lives no longer than its storage. In "aéb" a count of 2
// cuts at ends[1] = 3; a text with no more than `count` characters comes back whole.
std::string_view TextMatching::firstCharacters(std::string_view text, std::size_t count) {
  if (count == 0) return text.substr(0, 0);
  const auto ends = characterEnds(text);
  return ends.size() <= count ? text : text.substr(0, ends[count - 1]);
}

std::string_view TextMatching::trimming(std::string_view text, WhitespaceSet set) {
  // text.size() stands for "nothing kept yet"; no character can start there, so it is never
  // mistaken for a position.
  std::size_t first = text.size();
  std::size_t last = 0;
  forEachCodePoint(text, [&](UChar32 c, std::size_t start, std::size_t end) {
    if (isMember(c, set)) return;
    if (first == text.size()) first = start;
    // Moves on with each kept character, so inner whitespace survives: " a b " gives first 1 and
    // last 4, which is "a b".
    last = end;
  });
  return first == text.size() ? text.substr(0, 0) : text.substr(first, last - first);
}

// A run of separators acts as one, and none at either end yields an empty piece: "  a \t b" gives
// "a" and "b".
std::vector<std::string> TextMatching::components(std::string_view text, WhitespaceSet set) {
  std::vector<std::string> pieces;
  std::string piece;
  forEachCodePoint(text, [&](UChar32 c, std::size_t start, std::size_t end) {
    if (!isMember(c, set)) {
      piece.append(text.substr(start, end - start));
    } else if (!piece.empty()) {
      pieces.push_back(std::move(piece));
      // A moved-from string has an unspecified value, so it is emptied before the next piece grows
      // in it.
      piece.clear();
    }
  });
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

}  // namespace platform
