/*
 * Runs a table of texts through WhitespaceCondenser::condenseWhitespace, which trims the ends and
 * turns each inner run of whitespace into one space.
 */
#include <gtest/gtest.h>

#include <string>

#include "search_client/Utils/WhitespaceCondenser.h"

namespace searchclienttest {
namespace {

using searchclient::WhitespaceCondenser;

struct CondenseCase {
  std::string name;
  std::string text;
  std::string expected;
};

class CondensedText : public ::testing::TestWithParam<CondenseCase> {};

TEST_P(CondensedText, HasOneSpaceBetweenWords) {
  EXPECT_EQ(WhitespaceCondenser::condenseWhitespace(GetParam().text), GetParam().expected);
}

// Unicode spaces and line separators count as whitespace, but the zero-width space U+200B does
// not. A byte such as 0xFF that is not valid UTF-8 is kept while the spaces beside it still
// collapse. The control-character literal is split because a hex escape takes in all hex digits
// that follow, so "\x0B" directly before "b" would become one longer escape.
INSTANTIATE_TEST_SUITE_P(
    WhitespaceCondenser, CondensedText,
    ::testing::Values(CondenseCase{"TrimsAndCollapses", "  a\n\tb  ", "a b"},
                      CondenseCase{"OnlyWhitespace", "  \n \r\n ", ""}, CondenseCase{"Empty", "", ""},
                      CondenseCase{"SingleWord", "word", "word"},
                      CondenseCase{"EveryControlBreak",
                                   "a\x0B"
                                   "b\x0C"
                                   "c\rd",
                                   "a b c d"},
                      CondenseCase{"NextLineAndSeparators", "a\u0085b\u2028c\u2029d", "a b c d"},
                      CondenseCase{"SpaceSeparators", "a\u00A0b\u3000c\u2009d", "a b c d"},
                      CondenseCase{"ZeroWidthSpaceIsNoSpace", "a\u200Bb", "a\u200Bb"},
                      CondenseCase{"OtherTextUntouched", "caf\u00e9  \u20ac", "caf\u00e9 \u20ac"},
                      CondenseCase{"BytesThatAreNotUTF8Stay", "a \xFF  b", "a \xFF b"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace searchclienttest
