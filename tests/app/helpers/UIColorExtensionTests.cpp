#include <gtest/gtest.h>

#include <string>

#include "app/UIColorExtension.h"

namespace {

using Components = platform::ui::Color::Components;

struct HexCase {
  std::string text;
  Components expected;
};

void PrintTo(const HexCase& hexCase, std::ostream* out) { *out << '"' << hexCase.text << '"'; }

class HexColour : public testing::TestWithParam<HexCase> {};

TEST_P(HexColour, ReadsTheDigitsByTheirCount) {
  const auto actual = keyvant::UIColorExtension::fromHexString(GetParam().text).components();
  const auto& expected = GetParam().expected;
  EXPECT_DOUBLE_EQ(actual.red, expected.red);
  EXPECT_DOUBLE_EQ(actual.green, expected.green);
  EXPECT_DOUBLE_EQ(actual.blue, expected.blue);
  EXPECT_DOUBLE_EQ(actual.alpha, expected.alpha);
}

constexpr Components kOpaqueBlack{0, 0, 0, 1};
constexpr Components kToastGreen{0x61 / 255.0, 0xC9 / 255.0, 0xA8 / 255.0, 1};

INSTANTIATE_TEST_SUITE_P(
    Texts, HexColour,
    testing::Values(HexCase{"61C9A8", kToastGreen}, HexCase{"#61C9A8", kToastGreen},
                    HexCase{"  FF6666\n", {1.0, 0.4, 0.4, 1.0}},
                    HexCase{"ABC", {0xAA / 255.0, 0xBB / 255.0, 0xCC / 255.0, 1}},
                    HexCase{"aabbcc", {0xAA / 255.0, 0xBB / 255.0, 0xCC / 255.0, 1}},
                    HexCase{"#FFF", {1, 1, 1, 1}},
                    // Eight digits are read alpha first.
                    HexCase{"80FF0000", {1, 0, 0, 128 / 255.0}}, HexCase{"00FFFFFF", {1, 1, 1, 0}},
                    // Any other length, or no leading digit, is opaque black.
                    HexCase{"12345", kOpaqueBlack}, HexCase{"GG0000", kOpaqueBlack},
                    HexCase{"", kOpaqueBlack}, HexCase{"#", kOpaqueBlack},
                    HexCase{"1234567890", kOpaqueBlack},
                    // A letter of another script counts as a character and is not trimmed.
                    HexCase{"ABCé", kOpaqueBlack},
                    // Reading stops at the first character that is not a digit.
                    HexCase{"FFzz00", {0, 0, 0xFF / 255.0, 1}}));

}  // namespace
