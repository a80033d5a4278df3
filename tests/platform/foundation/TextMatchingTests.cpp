/*
 * Checks text helpers against literal results: matching a whole text against a pattern, mapping
 * case, taking leading characters, and trimming or splitting at white space. The helpers are
 * static functions that take text and return a value, so the tests share no state and need no
 * order. Byte escapes spell out inputs whose exact UTF-8 form matters, such as a letter followed
 * by a combining mark.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/TextMatching.h"

namespace {

using platform::TextMatching;

TEST(TextMatching, MatchesTheWholeTextOnlyAndABadPatternMatchesNothing) {
  // A trailing line break counts as text, so "abc\n" fails against "abc". "x*" matches the empty
  // text because it allows zero repeats.
  const struct {
    std::string text;
    std::string pattern;
    bool ignoringCase;
    bool expected;
  } cases[] = {
      {"abc", "b", false, false},        {"abc", "a.c", false, true},   {"ABC", "abc", false, false},
      {"ABC", "abc", true, true},        {"ÉCOLE", "école", true, true}, {"abc\n", "abc", false, false},
      {"abc", "(", false, false},        {"", "x*", false, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextMatching::matchesWhole(c.text, c.pattern, c.ignoringCase), c.expected) << c.text << " ~ " << c.pattern;
}

TEST(TextMatching, CaseMappingMayLengthenTextAndTheFirstCharacterKeepsItsMarks) {
  EXPECT_EQ(TextMatching::uppercased("straße"), "STRASSE");
  // The dotted capital İ becomes two code points, a plain i and a combining dot above.
  EXPECT_EQ(TextMatching::lowercased("ÀBC İ"), "àbc i̇");
  // CC 81 is the combining acute accent U+0301, so this one character takes three bytes.
  EXPECT_EQ(TextMatching::firstCharacter("e\xCC\x81tude"), "e\xCC\x81");
  EXPECT_EQ(TextMatching::firstCharacter("\xF0\x9F\x91\x8D!"), "\xF0\x9F\x91\x8D");
  EXPECT_EQ(TextMatching::firstCharacter(""), "");
}

TEST(TextMatching, ComposedLowerCaseMakesCanonicallyEqualTextsEqual) {
  // The decomposed literal is split before "COLE" because a hex escape swallows following hex
  // digits, and C is one.
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"ABC Def", "abc def"},
      // A decomposed e with an acute accent composes; capitals lower first.
      {"E\xCC\x81" "COLE", "école"},
      {"École", "école"},
      {"ΣΟΦΊΑ", "σοφία"},
      {"Straße", "straße"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TextMatching::lowercasedComposed(c.text), c.expected) << c.text;
}

TEST(TextMatching, CapitalizingStartsEachWordAfterWhiteSpaceOrALineBreak) {
  // Only white space starts a word here: the letters after the apostrophe and the hyphen stay
  // small.
  for (const auto& [text, expected] : {std::pair<const char*, const char*>{"report a BUG", "Report A Bug"},
                                       {"help\nme\tnow", "Help\nMe\tNow"},
                                       {"  élan vital", "  Élan Vital"},
                                       {"", ""},
                                       {"o'neil-smith", "O'neil-smith"}}) {
    EXPECT_EQ(TextMatching::capitalized(text), expected) << text;
  }
}

TEST(TextMatching, FirstCharactersCountGraphemeClusters) {
  const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";  // one flag of two regional indicators
  EXPECT_EQ(TextMatching::firstCharacters(flag + "ab", 2), flag + "a");
  EXPECT_EQ(TextMatching::firstCharacters("e\xCC\x81x", 2), "e\xCC\x81x");
  // Asking for more characters than there are returns the whole text.
  EXPECT_EQ(TextMatching::firstCharacters("a", 2), "a");
  EXPECT_EQ(TextMatching::firstCharacters("ab", 0), "");
}

// The members of each set follow the Unicode data: Zs and tab always, line breaks only in the wider one.
TEST(TextMatching, TheTwoWhiteSpaceSetsTrimAndSplitTheirOwnMembers) {
  using platform::WhitespaceSet;
  const std::string nbsp = "\xC2\xA0";
  const std::string ideographic = "\xE3\x80\x80";
  const std::string lineSeparator = "\xE2\x80\xA8";
  const std::string text = " \t" + nbsp + "\n a  b" + ideographic + "\r" + lineSeparator;
  EXPECT_EQ(TextMatching::trimming(text, WhitespaceSet::whitespacesAndNewlines), "a  b");
  // The narrower set stops at "\n" in front and at the line separator behind, so the ideographic
  // space further in survives.
  EXPECT_EQ(TextMatching::trimming(text, WhitespaceSet::whitespaces), "\n a  b" + ideographic + "\r" + lineSeparator);
  EXPECT_EQ(TextMatching::trimming(" \t" + ideographic, WhitespaceSet::whitespaces), "");
  EXPECT_EQ(TextMatching::trimming("\n", WhitespaceSet::whitespaces), "\n");
  // Runs of separators yield no empty pieces, neither at the ends nor between a and b.
  EXPECT_EQ(TextMatching::components(text, WhitespaceSet::whitespacesAndNewlines),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(TextMatching::components("x\ny z", WhitespaceSet::whitespaces), (std::vector<std::string>{"x\ny", "z"}));
  // U+200B is not a space separator.
  EXPECT_EQ(TextMatching::trimming("\xE2\x80\x8B", WhitespaceSet::whitespacesAndNewlines), "\xE2\x80\x8B");
}

}  // namespace
