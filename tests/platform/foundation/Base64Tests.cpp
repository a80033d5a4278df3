/*
 * Checks Base64 encoding against known vectors, a round trip over every byte value, and the
 * refusal of texts that are not strictly formed.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Base64.h"

using platform::Base64;

// RFC 4648 section 10 vectors.
TEST(Base64, EncodesAndDecodesThePublishedVectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base64::encode(std::string_view(plain)), encoded);
    auto decoded = Base64::decode(encoded);
    ASSERT_TRUE(decoded.has_value()) << encoded;
    EXPECT_EQ(platform::stringFromData(*decoded), plain);
  }
}

TEST(Base64, EncodesEveryByteValue) {
  platform::Data all(256);
  // 256 bytes are 85 groups of three and one byte over, so the text also ends in a padded block.
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(Base64::decode(Base64::encode(all)), all);
}

TEST(Base64, RejectsWhatIsNotStrictBase64) {
  // These cover missing, surplus and misplaced padding, whitespace at either end, and the "-" and
  // "_" of the URL-safe alphabet.
  for (const char* bad : {"Zg", "Zg=", "Zm9v\n", " Zm9v", "Zm9v====", "Z===", "Zg=a", "Zm-v", "Zm_v", "Zg==Zm9v",
                          "=Zm9"}) {
    EXPECT_FALSE(Base64::decode(bad).has_value()) << bad;
  }
}
