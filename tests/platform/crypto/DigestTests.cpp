/*
 * Runs SHA-1, SHA-256, SHA-512 and MD5 over published messages and compares the results as
 * lower-case hex. Each table row names its algorithm through a function pointer, so one loop turns
 * the message into bytes, calls the function and encodes the digest.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/crypto/Digest.h"
#include "platform/crypto/Hex.h"

using platform::Data;
using platform::crypto::Digest;
using platform::crypto::Hex;

namespace {

struct DigestVector {
  const char* algorithm;
  // The four functions share this signature; one that took further arguments would not fit the
  // table.
  std::optional<Data> (*digest)(const Data&);
  std::string message;
  const char* expectedHex;
};

// 56 bytes, one more than fits in a 64-byte block beside the padding and length field, so SHA-1
// and SHA-256 must process a second block.
const std::string kFips448Bits = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
// 112 bytes does the same for SHA-512, whose 128-byte block has room for at most 111 message
// bytes.
const std::string kFips896Bits =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
    "nopqrstu";

}  // namespace

// FIPS 180 examples for the SHA family, the RFC 1321 test suite for MD5.
TEST(Digest, MatchesThePublishedVectors) {
  const DigestVector vectors[] = {
      {"SHA-1", &Digest::sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"SHA-1", &Digest::sha1, kFips448Bits, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {"SHA-256", &Digest::sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"SHA-256", &Digest::sha256, kFips448Bits,
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"SHA-512", &Digest::sha512, "abc",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4"
       "423643ce8"
       "0e2a9ac94fa54ca49f"},
      {"SHA-512", &Digest::sha512, kFips896Bits,
       "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d32"
       "9eeb6dd26"
       "545e96e55b874be909"},
      {"MD5", &Digest::md5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {"MD5", &Digest::md5, "a", "0cc175b9c0f1b6a831c399e269772661"},
      {"MD5", &Digest::md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"MD5", &Digest::md5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"MD5", &Digest::md5, "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"MD5", &Digest::md5, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"MD5", &Digest::md5,
       "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& vector : vectors) {
    const auto digest = vector.digest(platform::dataFromString(vector.message));
    // Stops before an empty optional is dereferenced; the later rows are then not run.
    ASSERT_TRUE(digest.has_value()) << vector.algorithm << " of " << vector.message;
    EXPECT_EQ(Hex::encode(*digest), vector.expectedHex) << vector.algorithm << " of " << vector.message;
  }
}
