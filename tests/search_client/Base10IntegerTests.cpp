/*
 * Runs one parameterised test over a table of texts and the 64-bit integer each should parse to,
 * with an empty optional where the text must be refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "search_client/Utils/Base10Integer.h"

namespace searchclienttest {
namespace {

struct Base10Case {
  std::string text;
  std::optional<std::int64_t> expected;
};

class Base10Text : public ::testing::TestWithParam<Base10Case> {};

TEST_P(Base10Text, ReadsOnlyASignAndDigits) {
  // The quotes in the failure message make empty texts and stray spaces visible.
  EXPECT_EQ(searchclient::Base10Integer::parse(GetParam().text), GetParam().expected)
      << "'" << GetParam().text << "'";
}

// One leading sign and leading zeros are accepted, and both ends of the 64-bit range parse while
// one step beyond either gives no value. Spaces, fractions, exponents, hex, a second sign and a
// digit outside ASCII are refused whole, so "12a" does not yield 12.
INSTANTIATE_TEST_SUITE_P(
    Base10Integer, Base10Text,
    ::testing::Values(Base10Case{"42", 42}, Base10Case{"+42", 42}, Base10Case{"-42", -42},
                      Base10Case{"00042", 42}, Base10Case{"-0", 0},
                      Base10Case{"9223372036854775807", INT64_MAX},
                      Base10Case{"-9223372036854775808", INT64_MIN}, Base10Case{"9223372036854775808", {}},
                      Base10Case{"-9223372036854775809", {}}, Base10Case{"", {}}, Base10Case{"+", {}},
                      Base10Case{"-", {}}, Base10Case{"+-5", {}}, Base10Case{"--5", {}}, Base10Case{" 5", {}},
                      Base10Case{"5 ", {}}, Base10Case{"5.0", {}}, Base10Case{"1e3", {}},
                      Base10Case{"0x1F", {}}, Base10Case{"12a", {}}, Base10Case{"\u0663", {}}));

}  // namespace
}  // namespace searchclienttest
