#include <gtest/gtest.h>

#include "platform/foundation/Base32.h"

using platform::Base32;

namespace {

// RFC 4648 section 10 vectors.
TEST(Base32, EncodesAndDecodesThePublishedVectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "MY======"},
      {"fo", "MZXQ===="},
      {"foo", "MZXW6==="},
      {"foob", "MZXW6YQ="},
      {"fooba", "MZXW6YTB"},
      {"foobar", "MZXW6YTBOI======"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base32::encode(platform::dataFromString(plain)), encoded);
    const auto decoded = Base32::decode(encoded);
    ASSERT_TRUE(decoded.has_value()) << encoded;
    EXPECT_EQ(platform::stringFromData(*decoded), plain);
  }
}

TEST(Base32, RoundTripsEveryByteValueAndLength) {
  platform::Data all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(255 - i);
  for (std::size_t length = 0; length <= 11; ++length) {
    const platform::Data prefix(all.begin(), all.begin() + length);
    EXPECT_EQ(Base32::decode(Base32::encode(prefix)), prefix) << length;
  }
  EXPECT_EQ(Base32::decode(Base32::encode(all)), all);
}

TEST(Base32, RejectsWhatIsNotStrictBase32) {
  for (const char* bad : {
           "my======",          // lower case
           "MY",                // padding missing
           "MZXW6",             // padding missing
           "MY=====",           // length not a multiple of 8
           "M=======",          // 7 "=": no such block
           "MZX=====",          // 5 "=": no such block
           "========",          // a block of padding only
           "MY======MY======",  // padding before the end
           "MZ=W6===",          // padding inside a block
           "MZXW6=A=",          // a symbol after padding
           "MZ======",          // spare bits set
           "MZXW1===",          // "1" is not in the alphabet
           "MZXW8===",          // nor "8"
           "MZXW6YT ",          // whitespace
           "MZXW6YT\n",         // newline
           "MZXW-===",          // punctuation
       }) {
    EXPECT_FALSE(Base32::decode(bad).has_value()) << bad;
  }
}

}  // namespace
