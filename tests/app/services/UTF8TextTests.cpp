/*
 * Checks which byte sequences UTF8Text::fromData accepts as text, one row per sequence. Accepted
 * bytes must also survive the way back unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Utils/UTF8Text.h"

namespace keyvant {
namespace {

struct TextCase {
  const char* name;
  platform::Data bytes;
  bool valid;
};

class UTF8TextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(UTF8TextTest, ReadsOnlyWellFormedText) {
  const auto text = UTF8Text::fromData(GetParam().bytes);
  EXPECT_EQ(text.has_value(), GetParam().valid);
  // Guards against a reader that accepts the bytes but drops or replaces some of them.
  if (text) {
    EXPECT_EQ(platform::dataFromString(*text), GetParam().bytes);
  }
}

// Empty input is valid text, so callers must test has_value() and not emptiness. Some refused rows
// sit close to accepted ones: Truncated is ThreeBytes without its last byte, and BadContinuation
// starts with the same byte as TwoBytes.
INSTANTIATE_TEST_SUITE_P(Bytes, UTF8TextTest,
                         ::testing::Values(TextCase{"Empty", {}, true}, TextCase{"Ascii", {'a', 'b'}, true},
                                           TextCase{"TwoBytes", {0xC3, 0xA9}, true},
                                           TextCase{"ThreeBytes", {0xE2, 0x82, 0xAC}, true},
                                           TextCase{"FourBytes", {0xF0, 0x9F, 0x98, 0x80}, true},
                                           TextCase{"LoneContinuation", {0x80}, false},
                                           TextCase{"Truncated", {0xE2, 0x82}, false},
                                           TextCase{"Overlong", {0xC0, 0xAF}, false},
                                           TextCase{"OverlongThree", {0xE0, 0x80, 0xAF}, false},
                                           TextCase{"Surrogate", {0xED, 0xA0, 0x80}, false},
                                           TextCase{"BeyondUnicode", {0xF4, 0x90, 0x80, 0x80}, false},
                                           TextCase{"BadContinuation", {0xC3, 0x28}, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace keyvant
