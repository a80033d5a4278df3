/*
 * Checks that Hex encodes bytes as lower-case digit pairs, reverses that exactly, and returns an
 * empty optional for other text.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Hex.h"

using platform::Data;
using platform::crypto::Hex;

TEST(DigestHex, EncodesLowerCaseAndDecodesEitherCase) {
  const Data bytes = {0x00, 0x0f, 0xf0, 0xab, 0xff};
  EXPECT_EQ(Hex::encode(bytes), "000ff0abff");
  EXPECT_EQ(Hex::decode("000ff0abff"), bytes);
  EXPECT_EQ(Hex::decode("000FF0ABFF"), bytes);
  // Empty text is a success holding no bytes, not a refusal.
  EXPECT_EQ(Hex::decode(""), Data{});
}

TEST(DigestHex, RoundTripsEveryByteValue) {
  Data all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(Hex::decode(Hex::encode(all)), all);
}

TEST(DigestHex, RejectsWhatIsNotStrictHex) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the NUL in the last entry; without it the view would be just "0".
  const std::string_view notHex[] = {"0",    "abc",   "0g", "g0", " 00",  "00 ",
                                     "0x00", "00:11", "-1", "zz", "0\0"sv};
  for (const auto bad : notHex) {
    EXPECT_FALSE(Hex::decode(bad).has_value()) << bad;
  }
}
