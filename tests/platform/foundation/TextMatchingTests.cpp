#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/TextMatching.h"

namespace {

using platform::TextMatching;

TEST(TextMatching, MatchesTheWholeTextOnlyAndABadPatternMatchesNothing) {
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
  EXPECT_EQ(TextMatching::lowercased("ÀBC İ"), "àbc i̇");
  EXPECT_EQ(TextMatching::firstCharacter("e\xCC\x81tude"), "e\xCC\x81");
  EXPECT_EQ(TextMatching::firstCharacter("\xF0\x9F\x91\x8D!"), "\xF0\x9F\x91\x8D");
  EXPECT_EQ(TextMatching::firstCharacter(""), "");
}

}  // namespace
