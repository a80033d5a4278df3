/*
 * Tests regular expression search over UTF-8 text with results in UTF-16 units, and the offset
 * conversions between the two encodings. Compiling returns either an expression or an error value,
 * and matches returns ranges together with an optional error, so bad patterns and exceeded limits
 * are reported without exceptions.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/foundation/RegularExpression.h"
#include "platform/foundation/UTF16.h"
#include "tests/support/ThreadCPUClock.h"

namespace {

using platform::RegularExpression;
using platform::UTF16;
using platform::UTF16Range;

// Expected spans come from Python's re (IGNORECASE), turned into UTF-16 offsets.
TEST(RegularExpression, FindsEveryMatchInUTF16UnitsIgnoringCase) {
  // Ranges are start and length. In "abc ABC a", an emoji and "c", the third match starts at 8 and
  // is 4 long, because the emoji takes two units. "x*" matches emptily at 0, 1 and 2, so the
  // search must step forward after an empty match and also try the end of the text. Literals are
  // split where a following "c" would extend the hex escape.
  const struct {
    std::string pattern;
    std::string text;
    std::vector<UTF16Range> expected;
  } cases[] = {
      {"\\bbe.*?ly\\b", "Because it is lovely, bELY", {{0, 20}, {22, 4}}},
      {"a.c", "abc ABC a\xF0\x9F\x98\x80" "c", {{0, 3}, {4, 3}, {8, 4}}},
      {"x*", "ab", {{0, 0}, {1, 0}, {2, 0}}},
      {"\\bc.t\\b", "cat cut scatter c\xF0\x9F\x98\x80t", {{0, 3}, {4, 3}, {16, 4}}},
      {"\xC3\xA9" "cole", "\xC3\x89" "COLE", {{0, 5}}},
  };
  for (const auto& c : cases) {
    const auto compiled = RegularExpression::compile(c.pattern, {.caseInsensitive = true});
    ASSERT_TRUE(compiled.expression) << c.pattern;
    const auto found = compiled.expression->matches(c.text);
    EXPECT_FALSE(found.error) << c.pattern;
    EXPECT_EQ(found.ranges, c.expected) << c.pattern << " in " << c.text;
  }
  // Without options the search is case-sensitive, so "ABC" is passed over.
  const auto caseSensitive = RegularExpression::compile("abc").expression->matches("ABC abc");
  EXPECT_EQ(caseSensitive.ranges, (std::vector<UTF16Range>{{4, 3}}));
}

TEST(RegularExpression, ABadPatternIsAnErrorValue) {
  for (const std::string pattern : {"(ab", "ab\\", "[a-", "*"}) {
    const auto compiled = RegularExpression::compile(pattern);
    EXPECT_FALSE(compiled.expression) << pattern;
    ASSERT_TRUE(compiled.error) << pattern;
    EXPECT_EQ(compiled.error->domain, RegularExpression::kErrorDomain);
    EXPECT_EQ(compiled.error->code, RegularExpression::kInvalidPattern);
  }
}

TEST(RegularExpression, ARunawaySearchStopsAtItsTimeOrStackLimit) {
  // The final "b" keeps "$" from matching after the letters, while "(a+)+" can split 40 of them in
  // 2^39 ways. Backtracking through those would practically never finish without the limit.
  const std::string text = std::string(40, 'a') + "b";
  const auto timed = RegularExpression::compile("(a+)+$", {.caseInsensitive = true, .timeLimit = 20});
  ASSERT_TRUE(timed.expression);
  const auto started = testsupport::ThreadCPUClock::now();
  const auto found = timed.expression->matches(text);
  EXPECT_LT(testsupport::ThreadCPUClock::now() - started, std::chrono::seconds(10));
  ASSERT_TRUE(found.error);
  EXPECT_EQ(found.error->code, RegularExpression::kTimedOut);
  // A search that was stopped reports no ranges alongside its error.
  EXPECT_TRUE(found.ranges.empty());

  // A deep backtrack through a long text needs more stack than the limit grants.
  const auto stacked = RegularExpression::compile("(a|b)*c", {.stackLimit = 1024});
  const auto deep = stacked.expression->matches(std::string(100000, 'a'));
  ASSERT_TRUE(deep.error);
  EXPECT_EQ(deep.error->code, RegularExpression::kStackExhausted);
}

TEST(UTF16, OffsetsMoveBetweenUTF8BytesAndUTF16Units) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a é € 😀 z
  EXPECT_EQ(UTF16::length(text), 6U);
  // The characters take 1, 2, 3, 4 and 1 bytes but 1, 1, 1, 2 and 1 units. Unit 3 is therefore
  // byte 6 and unit 5 is byte 10. Unit 4 falls between the emoji's two surrogates and has no byte
  // offset; 6 is the end of the text and valid, 7 lies beyond it.
  const struct {
    std::size_t units;
    std::optional<std::size_t> bytes;
  } cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 6}, {4, std::nullopt}, {5, 10}, {6, 11}, {7, std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(UTF16::utf8Offset(text, c.units), c.bytes) << c.units;
    if (c.bytes) {
      EXPECT_EQ(UTF16::utf16Offset(text, *c.bytes), c.units) << c.units;
    }
  }
}

}  // namespace
