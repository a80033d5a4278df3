/*
 * Compares Hmac::compute with published MACs for MD5, SHA-1, SHA-256 and SHA-512. Each test builds
 * a table of keys, messages and expected hex and hands it to one helper, which computes, encodes
 * and compares. The key lengths are chosen around the hash block size, because HMAC zero-pads a
 * shorter key but first hashes a longer one.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Hex.h"
#include "platform/crypto/Hmac.h"

using platform::Data;
using platform::dataFromString;
using platform::crypto::DigestAlgorithm;
using platform::crypto::Hex;
using platform::crypto::Hmac;

namespace {

// Key and message are raw bytes, not text, since many cases use repeated values such as 0xaa that
// are not readable characters.
struct HmacVector {
  const char* name;
  DigestAlgorithm algorithm;
  Data key;
  Data message;
  const char* expectedHex;
};

// 0x01, 0x02, ... 0x19: the key of the fourth test case in both RFCs.
Data countingKey() {
  Data key(25);
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i + 1);
  return key;
}

// A failed ASSERT returns from this helper only: the remaining rows are skipped, but the calling
// test carries on. Such asserts also require the function to return void. The row name in each
// message tells which case failed, as the reported line is the same for every row.
void expectVectors(const std::vector<HmacVector>& vectors) {
  for (const auto& vector : vectors) {
    const auto mac = Hmac::compute(vector.algorithm, vector.key, vector.message);
    ASSERT_TRUE(mac.has_value()) << vector.name;
    EXPECT_EQ(Hex::encode(*mac), vector.expectedHex) << vector.name;
  }
}

// A four-byte key, far shorter than a block, so the result depends on correct zero-padding.
const Data kJefe = dataFromString("Jefe");
const Data kJefeMessage = dataFromString("what do ya want for nothing?");
const Data kHiThere = dataFromString("Hi There");
// Used with 80-byte keys for SHA-1 and MD5 and with 131-byte keys for SHA-256 and SHA-512. At 54
// bytes the message itself is shorter than a block, which leaves the key as the only oversized
// input.
const Data kLargeKeyMessage = dataFromString("Test Using Larger Than Block-Size Key - Hash Key First");

}  // namespace

// Both algorithms work on 64-byte blocks, so the 80-byte keys of cases 6 and 7 have to be hashed
// before use. Keys in cases 1, 3 and 5 are as long as the digest: 20 bytes for SHA-1, 16 for MD5.
TEST(Hmac, MatchesRfc2202ForSha1AndMd5) {
  // 73 bytes, so in case 7 the message exceeds a 64-byte block as well as the key.
  const Data largerThanOneBlock =
      dataFromString("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data");
  // Despite this text the full MAC is expected: 40 hex digits for SHA-1 and 32 for MD5.
  const Data truncation = dataFromString("Test With Truncation");
  // Data(20, 0x0b) with parentheses means twenty bytes of 0x0b; braces would make a two-byte key
  // of 20 and 0x0b and change the MAC.
  expectVectors({
      {"SHA-1 case 1", DigestAlgorithm::SHA1, Data(20, 0x0b), kHiThere,
       "b617318655057264e28bc0b6fb378c8ef146be00"},
      {"SHA-1 case 2", DigestAlgorithm::SHA1, kJefe, kJefeMessage,
       "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {"SHA-1 case 3", DigestAlgorithm::SHA1, Data(20, 0xaa), Data(50, 0xdd),
       "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
      {"SHA-1 case 4", DigestAlgorithm::SHA1, countingKey(), Data(50, 0xcd),
       "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
      {"SHA-1 case 5", DigestAlgorithm::SHA1, Data(20, 0x0c), truncation,
       "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
      {"SHA-1 case 6", DigestAlgorithm::SHA1, Data(80, 0xaa), kLargeKeyMessage,
       "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
      {"SHA-1 case 7", DigestAlgorithm::SHA1, Data(80, 0xaa), largerThanOneBlock,
       "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
      {"MD5 case 1", DigestAlgorithm::MD5, Data(16, 0x0b), kHiThere, "9294727a3638bb1c13f48ef8158bfc9d"},
      {"MD5 case 2", DigestAlgorithm::MD5, kJefe, kJefeMessage, "750c783e6ab0b503eaa86e310a5db738"},
      {"MD5 case 3", DigestAlgorithm::MD5, Data(16, 0xaa), Data(50, 0xdd),
       "56be34521d144c88dbb8c733f0e8b3f6"},
      {"MD5 case 4", DigestAlgorithm::MD5, countingKey(), Data(50, 0xcd), "697eaf0aca3a3aea3a75164746ffaa79"},
      {"MD5 case 5", DigestAlgorithm::MD5, Data(16, 0x0c), truncation, "56461ef2342edc00f9bab995690efd4c"},
      {"MD5 case 6", DigestAlgorithm::MD5, Data(80, 0xaa), kLargeKeyMessage,
       "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
      {"MD5 case 7", DigestAlgorithm::MD5, Data(80, 0xaa), largerThanOneBlock,
       "6f630fad67cda0ee1fb1f562db3aa53e"},
  });
}

// SHA-256 has 64-byte blocks and SHA-512 has 128-byte ones; a 131-byte key exceeds both, so the
// same length forces key hashing in either. Case numbers follow the RFC and skip 5, whose
// published output is truncated, while compute is compared here on whole digests.
TEST(Hmac, MatchesRfc4231ForSha256AndSha512) {
  // Adjacent literals are joined with nothing between them, so the space at the end of each piece
  // is part of the message; losing one would change the MAC. The joined text is longer than 128
  // bytes, more than one block even for SHA-512.
  const Data largeKeyAndData = dataFromString(
      "This is a test using a larger than block-size key and a larger than block-size data. The key needs to "
      "be "
      "hashed before being used by the HMAC algorithm.");
  expectVectors({
      {"SHA-256 case 1", DigestAlgorithm::SHA256, Data(20, 0x0b), kHiThere,
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"SHA-256 case 2", DigestAlgorithm::SHA256, kJefe, kJefeMessage,
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"SHA-256 case 3", DigestAlgorithm::SHA256, Data(20, 0xaa), Data(50, 0xdd),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {"SHA-256 case 4", DigestAlgorithm::SHA256, countingKey(), Data(50, 0xcd),
       "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {"SHA-256 case 6", DigestAlgorithm::SHA256, Data(131, 0xaa), kLargeKeyMessage,
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {"SHA-256 case 7", DigestAlgorithm::SHA256, Data(131, 0xaa), largeKeyAndData,
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
      {"SHA-512 case 1", DigestAlgorithm::SHA512, Data(20, 0x0b), kHiThere,
       "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea3f4e4be9d9"
       "14eeb61f17"
       "02e696c203a126854"},
      {"SHA-512 case 2", DigestAlgorithm::SHA512, kJefe, kJefeMessage,
       "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fdcaeab"
       "1a34d4a6b4"
       "b636e070a38bce737"},
      {"SHA-512 case 3", DigestAlgorithm::SHA512, Data(20, 0xaa), Data(50, 0xdd),
       "fa73b0089d56a284efb0f0756c890be9b1b5dbdd8ee81a3655f83e33b2279d39bf3e848279a722c806b485a47e67c807b946a"
       "337bee89426"
       "74278859e13292fb"},
      {"SHA-512 case 4", DigestAlgorithm::SHA512, countingKey(), Data(50, 0xcd),
       "b0ba465637458c6990e5a8c5f61d4af7e576d97ff94b872de76f8050361ee3dba91ca5c11aa25eb4d679275cc5788063a5f19"
       "741120c4f2d"
       "e2adebeb10a298dd"},
      {"SHA-512 case 6", DigestAlgorithm::SHA512, Data(131, 0xaa), kLargeKeyMessage,
       "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d6a1e5295e64"
       "f73f63f0aec"
       "8b915a985d786598"},
      {"SHA-512 case 7", DigestAlgorithm::SHA512, Data(131, 0xaa), largeKeyAndData,
       "e37b6a775dc87dbaa4dfa9f96e5e3ffddebd71f8867289865df5a32d20cdc944b6022cac3c4982b10d5eeb55c3e4de1513467"
       "6fb6de04460"
       "65c97440fa8c6a58"},
  });
}

// The crypto library refuses a missing key, but an empty one is valid HMAC.
TEST(Hmac, AcceptsAnEmptyKeyAndMessage) {
  // The two empty braces are the key and the message. HMAC pads the empty key to a full block of
  // zeros, so there is still a defined MAC to compare.
  expectVectors({{"SHA-256, empty key and message",
                  DigestAlgorithm::SHA256,
                  {},
                  {},
                  "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"}});
}
