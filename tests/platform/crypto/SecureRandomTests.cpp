#include <gtest/gtest.h>

#include "platform/crypto/SecureRandom.h"

using platform::crypto::secureRandomBytes;

TEST(SecureRandom, ReturnsExactlyTheRequestedCount) {
  for (const std::size_t count : {0u, 1u, 16u, 1000u}) {
    const auto bytes = secureRandomBytes(count);
    ASSERT_TRUE(bytes.has_value()) << count;
    EXPECT_EQ(bytes->size(), count);
  }
}

TEST(SecureRandom, NeverRepeatsADraw) {
  // Two equal 32-byte draws would mean the generator is not random at all.
  EXPECT_NE(secureRandomBytes(32), secureRandomBytes(32));
}
