/*
 * Derives keys with Pbkdf2::deriveKey and compares them with published results for three HMAC
 * algorithms, then checks which edge inputs are refused or accepted. Passwords and salts are
 * written as strings and converted to bytes just before the call. A refusal is expected as an
 * empty optional.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/Hex.h"
#include "platform/crypto/Pbkdf2.h"

using platform::Data;
using platform::dataFromString;
using platform::crypto::Hex;
using platform::crypto::Pbkdf2;
using Prf = platform::crypto::Pbkdf2::PseudoRandomAlgorithm;

namespace {

// There is no length field: the requested key length comes from the expected hex.
struct Pbkdf2Vector {
  Prf algorithm;
  std::string password;
  std::string salt;
  unsigned int iterations;
  const char* expectedHex;
};

}  // namespace

// RFC 6070 for HMAC-SHA1 (without the 16777216-iteration case), RFC 7914 section 11 for
// HMAC-SHA256, and the widely published "password"/"salt" case for HMAC-SHA512.
TEST(Pbkdf2, MatchesThePublishedVectors) {
  // The row with NUL bytes gives explicit lengths, 9 and 5, because a plain literal would be cut
  // at its first NUL. It fails if derivation stops there too.
  const Pbkdf2Vector vectors[] = {
      {Prf::HmacSHA1, "password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {Prf::HmacSHA1, "password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
      {Prf::HmacSHA1, "password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {Prf::HmacSHA1, "passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {Prf::HmacSHA1, std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096,
       "56fa6aa75548099dcc37d7f03425e0c3"},
      {Prf::HmacSHA256, "passwd", "salt", 1,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b"
       "845b1e30bd5"
       "09112041d3a19783"},
      {Prf::HmacSHA512, "password", "salt", 1,
       "867f70cf1ade02cff3752599a3a53dc4af34c7a669815ae5d513554e1c8cf252c02d470a285a0501bad999bfe943c08f05023"
       "5d7d68b1da5"
       "5e63f73b60a57fce"},
  };
  for (const auto& vector : vectors) {
    // Two digits make one byte, so 50 digits ask for 25 bytes. That is more than the 20 one
    // HMAC-SHA1 output supplies, so a second block must be derived and cut to 5 bytes.
    const std::size_t length = std::string_view(vector.expectedHex).size() / 2;
    const auto key = Pbkdf2::deriveKey(dataFromString(vector.password), dataFromString(vector.salt),
                                       vector.algorithm, vector.iterations, length);
    ASSERT_TRUE(key.has_value()) << vector.expectedHex;
    EXPECT_EQ(Hex::encode(*key), vector.expectedHex);
  }
}

TEST(Pbkdf2, RejectsZeroIterationsAndZeroLength) {
  const Data password = dataFromString("password");
  const Data salt = dataFromString("salt");
  // Each call has one zero and otherwise valid arguments, so neither refusal can hide the other.
  EXPECT_FALSE(Pbkdf2::deriveKey(password, salt, Prf::HmacSHA256, 0, 32).has_value());
  EXPECT_FALSE(Pbkdf2::deriveKey(password, salt, Prf::HmacSHA256, 1, 0).has_value());
}

// Empty is not treated as missing: both inputs may have no bytes and a key is still derived.
TEST(Pbkdf2, AcceptsAnEmptyPasswordAndSalt) {
  const auto key = Pbkdf2::deriveKey({}, {}, Prf::HmacSHA1, 1, 20);
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(Hex::encode(*key), "1e437a1c79d75be61e91141dae20affc4892cc99");
}
