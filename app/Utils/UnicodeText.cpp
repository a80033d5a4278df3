/*
 * Works on UTF-8 text through ICU at two levels: code points decoded in place by byte offset, and
 * user-perceived characters found by a break iterator. Trimming, removing and the single-line form
 * walk code points and keep slices of the original bytes, while the case conversions go through
 * UTF-16 and back. The helpers pass byte offsets to each other, and decoding expects one that sits
 * on the start of a code point. Trimming and prefix return views, so the caller's text must
 * outlive them.
 */
#include "app/Utils/UnicodeText.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>
#include <optional>
#include <utility>

namespace keyvant {
namespace {

icu::UnicodeString unicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string utf8(const icu::UnicodeString& text) {
  std::string result;
  text.toUTF8String(result);
  return result;
}

// The code point starting at `offset`, and the offset after it.
std::pair<char32_t, std::size_t> codePointAt(std::string_view text, std::size_t offset) {
  // The offset must lie before the end, because U8_NEXT reads a byte before it checks the length.
  // It moves on by at least one byte even on malformed input, which is what ends the loops built
  // on this.
  auto index = static_cast<int32_t>(offset);
  UChar32 codePoint = 0;
  U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), index, static_cast<int32_t>(text.size()), codePoint);
  // ICU reports an ill-formed sequence as a negative value. Tests see the replacement character
  // instead, while the returned offset still spans the original bytes.
  if (codePoint < 0) codePoint = 0xFFFD;
  return {static_cast<char32_t>(codePoint), static_cast<std::size_t>(index)};
}

// The offset where the code point ending just before `end` starts.
std::size_t previousCodePointStart(std::string_view text, std::size_t end) {
  // Needs an end above 0, as U8_PREV reads the byte before it. Only the moved index is used here.
  auto index = static_cast<int32_t>(end);
  UChar32 codePoint = 0;
  U8_PREV(reinterpret_cast<const uint8_t*>(text.data()), 0, index, codePoint);
  return static_cast<std::size_t>(index);
}

// The offset where the code point holding the byte at `offset` starts; the size for an offset past
// the end.
std::size_t codePointStartAt(std::string_view text, std::size_t offset) {
  // Must come first, since U8_SET_CP_START reads the byte at the index. For the two bytes of "é",
  // offset 1 goes back to 0 and offset 2 gives the size.
  if (offset >= text.size()) return text.size();
  auto index = static_cast<int32_t>(offset);
  U8_SET_CP_START(reinterpret_cast<const uint8_t*>(text.data()), 0, index);
  return static_cast<std::size_t>(index);
}

// How a code point fares on a single line.
enum class LineRole { lineBreak, blank, unseen, shown };

LineRole lineRoleOf(char32_t codePoint) {
  const auto type = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(codePoint)));
  // Tab, line feed and carriage return are control characters that are also white space, so they
  // count as breaks. This has to precede the next test, which would otherwise drop them as unseen
  // and join the words around them.
  if (type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR ||
      (type == U_CONTROL_CHAR && u_isUWhiteSpace(static_cast<UChar32>(codePoint)))) {
    return LineRole::lineBreak;
  }
  if (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR) return LineRole::unseen;
  return type == U_SPACE_SEPARATOR ? LineRole::blank : LineRole::shown;
}

// The non-joiner and the joiner, which some scripts and emoji sequences need between two characters.
bool isJoiner(char32_t codePoint) { return codePoint == 0x200C || codePoint == 0x200D; }

constexpr char32_t kCancelTag = 0xE007F;

// The cancel tag is left out because it closes a run and is not part of its content.
bool isTag(char32_t codePoint) { return codePoint >= 0xE0020 && codePoint < kCancelTag; }

// What an emoji tag sequence (a subdivision flag) starts from.
bool isTagBase(char32_t codePoint) {
  // Only the code point directly before the tags is looked at, so a skin tone modifier or the
  // variation selector U+FE0F counts too: either may stand between the emoji and its tags.
  const auto point = static_cast<UChar32>(codePoint);
  return u_hasBinaryProperty(point, UCHAR_EXTENDED_PICTOGRAPHIC) || u_hasBinaryProperty(point, UCHAR_EMOJI_MODIFIER) ||
         codePoint == 0xFE0F;
}

// The offset after the cancel tag that ends the run of tags starting at `offset`; none when the
// run is not one.
std::optional<std::size_t> emojiTagsEnd(std::string_view text, std::size_t offset) {
  for (std::size_t at = offset; at < text.size();) {
    const auto [codePoint, next] = codePointAt(text, at);
    // A cancel tag with no tag before it is not a sequence. For the Scottish flag, five tags and
    // the cancel tag take 4 bytes each, so the result is offset + 24.
    if (codePoint == kCancelTag) return at == offset ? std::nullopt : std::optional(next);
    if (!isTag(codePoint)) return std::nullopt;
    at = next;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> UnicodeText::characters(std::string_view text) {
  std::vector<std::string> characters;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> breaks(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  // Without an iterator each code point stands as its own character, so a letter and its combining
  // accent come apart but no text is lost.
  if (U_FAILURE(status) || !breaks) {
    for (std::size_t offset = 0; offset < text.size();) {
      const auto next = codePointAt(text, offset).second;
      characters.emplace_back(text.substr(offset, next - offset));
      offset = next;
    }
    return characters;
  }
  // The iterator works on UTF-16, so boundaries are mapped back through the converted text.
  const auto wide = unicode(text);
  breaks->setText(wide);
  int32_t start = breaks->first();
  for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next()) {
    characters.push_back(utf8(wide.tempSubStringBetween(start, end)));
  }
  return characters;
}

std::string_view UnicodeText::trimming(std::string_view text, const CodePointTest& drop) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const auto [codePoint, next] = codePointAt(text, begin);
    if (!drop(codePoint)) break;
    begin = next;
  }
  std::size_t end = text.size();
  // Stopping at begin keeps the two ends from crossing: text that is dropped entirely gives an
  // empty view. With spaces dropped, "  a " ends with begin 2 and end 3.
  while (end > begin) {
    const auto start = previousCodePointStart(text, end);
    if (!drop(codePointAt(text, start).first)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::string UnicodeText::removing(std::string_view text, const CodePointTest& drop) {
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    const auto [codePoint, next] = codePointAt(text, offset);
    if (!drop(codePoint)) kept.append(text.substr(offset, next - offset));
    offset = next;
  }
  return kept;
}

std::string_view UnicodeText::prefix(std::string_view text, std::size_t maxCharacters, std::size_t maxBytes) {
  // Cut back to a code point start, so the byte limit never splits a sequence.
  const std::string_view window = text.substr(0, codePointStartAt(text, maxBytes));
  // A character that reaches the window's end may go on past it.
  const bool whole = window.size() == text.size();
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UText, decltype(&utext_close)> utf8Text(
      utext_openUTF8(nullptr, window.data(), static_cast<int64_t>(window.size()), &status), &utext_close);
  // ICU calls do nothing when handed a failed status, so the one check below covers opening the
  // text as well.
  std::unique_ptr<icu::BreakIterator> breaks(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  std::size_t end = 0;
  std::size_t count = 0;
  if (U_FAILURE(status) || !breaks) {
    while (count < maxCharacters && end < window.size()) {
      const auto next = codePointAt(window, end).second;
      if (!whole && next == window.size()) break;
      end = next;
      ++count;
    }
    return text.substr(0, end);
  }
  // Over UTF-8 text the boundaries are byte offsets.
  breaks->setText(utf8Text.get(), status);
  if (U_FAILURE(status)) return text.substr(0, 0);
  breaks->first();
  for (int32_t next = breaks->next(); next != icu::BreakIterator::DONE && count < maxCharacters;
       next = breaks->next(), ++count) {
    const auto boundary = static_cast<std::size_t>(next);
    // Take "e" followed by a combining accent, with maxBytes 1: the window holds just "e" and its
    // boundary is the window's end, so nothing is returned rather than a letter stripped of its
    // accent.
    if (!whole && boundary == window.size()) break;
    end = boundary;
  }
  return text.substr(0, end);
}

std::string UnicodeText::singleLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  // Blanks since the last character kept: they stay unless a break joins them.
  std::string blanks;
  // Set once a break has followed kept text. In "a \n b" the break discards the first blank and
  // the second is ignored while this is set, so the result is "a b"; "a  b" has no break and keeps
  // both blanks.
  bool blankDue = false;
  bool previousShown = false;
  char32_t previous = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    const auto [codePoint, next] = codePointAt(text, offset);
    const auto role = lineRoleOf(codePoint);
    std::size_t end = next;
    bool keep = role == LineRole::shown;
    if (isJoiner(codePoint)) {
      // A joiner's own role is unseen, so it stays only directly between two shown characters. Two
      // joiners in a row both go: the first has no shown character after it, the second none
      // before it.
      keep = previousShown && next < text.size() && lineRoleOf(codePointAt(text, next).first) == LineRole::shown;
    } else if (isTag(codePoint) && previousShown && isTagBase(previous)) {
      // A complete run is copied in one step, cancel tag included. For a broken run just this tag
      // is skipped, and the rest fall out one by one because previousShown is then false.
      const auto tags = emojiTagsEnd(text, offset);
      keep = tags.has_value();
      end = tags.value_or(next);
    }
    if (keep) {
      if (blankDue) {
        line.push_back(' ');
      } else {
        line += blanks;
      }
      line.append(text.substr(offset, end - offset));
      blanks.clear();
      blankDue = false;
    } else if (role == LineRole::lineBreak) {
      blanks.clear();
      // A break before any kept text asks for no blank, so the line does not start with one.
      blankDue = !line.empty();
    } else if (role == LineRole::blank && !blankDue) {
      blanks.append(text.substr(offset, next - offset));
    }
    previousShown = keep && role == LineRole::shown;
    previous = codePoint;
    offset = end;
  }
  // Blanks at the very end stay unless a break came before them.
  if (!blankDue) line += blanks;
  return line;
}

bool UnicodeText::isAlphanumeric(char32_t codePoint) {
  constexpr uint32_t kLettersMarksNumbers = U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK;
  return (U_GET_GC_MASK(static_cast<UChar32>(codePoint)) & kLettersMarksNumbers) != 0;
}

bool UnicodeText::isWhitespaceOrNewline(char32_t codePoint) {
  return u_isUWhiteSpace(static_cast<UChar32>(codePoint)) != 0;
}

std::string UnicodeText::capitalized(std::string_view text) {
  std::string result;
  bool atWordStart = true;
  // Goes by whole characters, so an accent stays with its letter. Only white space starts a new
  // word: "o'NEIL mcKay" becomes "O'neil Mckay".
  for (const auto& character : characters(text)) {
    const bool isSpace = isWhitespaceOrNewline(codePointAt(character, 0).first);
    auto converted = unicode(character);
    if (isSpace) {
      result += character;
    } else {
      result += utf8(atWordStart ? converted.toUpper(icu::Locale::getRoot())
                                 : converted.toLower(icu::Locale::getRoot()));
    }
    atWordStart = isSpace;
  }
  return result;
}

std::string UnicodeText::uppercased(std::string_view text) {
  // The root locale is named because ICU would otherwise use the default one, and under Turkish
  // rules "i" does not become "I".
  return utf8(unicode(text).toUpper(icu::Locale::getRoot()));
}

std::string UnicodeText::lowercased(std::string_view text) {
  return utf8(unicode(text).toLower(icu::Locale::getRoot()));
}

}  // namespace keyvant
