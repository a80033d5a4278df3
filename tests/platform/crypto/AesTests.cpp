/*
 * Checks Aes128 in CBC and ECB mode against published vectors, then checks how it handles padding,
 * data lengths, and key and IV sizes. The tests share one key, one CBC IV and a table of mode and
 * IV pairs, so the same checks can loop over both modes. A refusal is expected as an empty
 * optional, not an exception, which lets a result be compared directly with a Data value. Ciphers
 * built with Padding::None act as probes beside the PKCS7 ones: they expose the bytes that padding
 * appended, or plant chosen bytes for unpadding to judge.
 */
#include <gtest/gtest.h>

#include <optional>

#include "HexLiteral.h"
#include "platform/crypto/Aes128.h"

using cryptotest::fromHex;
using platform::Data;
using platform::crypto::Aes128;
using Mode = platform::crypto::Aes128::Mode;
using Padding = platform::crypto::Aes128::Padding;

namespace {

// NIST SP 800-38A, appendix F: one key and plaintext for every mode.
const Data kKey = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
const Data kCbcIv = fromHex("000102030405060708090a0b0c0d0e0f");
// Four whole blocks (64 bytes), so Padding::None accepts it and CBC has to chain from one block to
// the next.
const Data kPlaintext = fromHex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");

// The IV travels with its mode because the accepted sizes differ: CBC needs 16 bytes, ECB needs
// none.
struct ModeCase {
  Mode mode;
  Data iv;
};

// The vector tables pick entries by index, [0] for CBC and [1] for ECB, so reordering would pair
// ciphertexts with the wrong mode. It copies kCbcIv during static initialisation and must
// therefore stay below it.
const ModeCase kModes[] = {{Mode::CBC, kCbcIv}, {Mode::ECB, {}}};

// The bytes depend only on the index (1, 8, 15, ...), so two calls with the same length give equal
// data. The cast wraps above 255: index 37 would give 260, stored as 4.
Data bytesOfLength(std::size_t length) {
  Data bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return bytes;
}

}  // namespace

TEST(Aes, MatchesNistSp80038AVectorsInBothDirections) {
  const struct {
    const char* name;
    ModeCase mode;
    Data ciphertext;
  } vectors[] = {
      {"ECB F.1.1/F.1.2", kModes[1],
       fromHex("3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
               "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4")},
      {"CBC F.2.1/F.2.2", kModes[0],
       fromHex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
               "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7")},
  };
  for (const auto& vector : vectors) {
    // No padding here: PKCS7 would append a further block to this whole-block input and the
    // ciphertext would no longer equal the vector.
    const Aes128 aes(vector.mode.mode, Padding::None);
    EXPECT_EQ(aes.encrypt(kPlaintext, kKey, vector.mode.iv), vector.ciphertext) << vector.name;
    EXPECT_EQ(aes.decrypt(vector.ciphertext, kKey, vector.mode.iv), kPlaintext) << vector.name;
  }
}

// No argument names the key size, so the 32-byte length of the key alone has to select AES-256.
TEST(Aes, A256BitKeyMatchesNistSp80038AVectors) {
  const Data key = fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const Data block = fromHex("6bc1bee22e409f96e93d7e117393172a");
  const struct {
    const char* name;
    ModeCase mode;
    Data ciphertext;
  } vectors[] = {
      {"ECB F.1.5", kModes[1], fromHex("f3eed1bdb5d2a03c064b5a7e3db181f8")},
      {"CBC F.2.5", kModes[0], fromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd6")},
  };
  for (const auto& vector : vectors) {
    const Aes128 aes(vector.mode.mode, Padding::None);
    EXPECT_EQ(aes.encrypt(block, key, vector.mode.iv), vector.ciphertext) << vector.name;
    EXPECT_EQ(aes.decrypt(vector.ciphertext, key, vector.mode.iv), block) << vector.name;
  }
}

TEST(Aes, Pkcs7PaddingRoundTripsAndFillsWithThePadLength) {
  for (const auto& [mode, iv] : kModes) {
    const Aes128 padded(mode, Padding::PKCS7);
    const Aes128 raw(mode, Padding::None);
    // These lengths sit around the block edge: nothing, one byte, one short of a block, exactly a
    // block, one over.
    for (const std::size_t length : {0u, 1u, 15u, 16u, 17u}) {
      const Data plaintext = bytesOfLength(length);
      const auto ciphertext = padded.encrypt(plaintext, kKey, iv);
      ASSERT_TRUE(ciphertext.has_value()) << length;
      // PKCS7 adds at least one byte, so whole-block input grows by a full block: 15 bytes give
      // 16, while 16 and 17 both give 32.
      EXPECT_EQ(ciphertext->size(), (length / 16 + 1) * 16) << length;
      EXPECT_EQ(padded.decrypt(*ciphertext, kKey, iv), plaintext) << length;

      // Decrypting without removing the padding shows what was appended.
      const std::size_t padLength = 16 - length % 16;
      Data expectedPadded = plaintext;
      expectedPadded.insert(expectedPadded.end(), padLength, static_cast<std::uint8_t>(padLength));
      EXPECT_EQ(raw.decrypt(*ciphertext, kKey, iv), expectedPadded) << length;
    }
  }
}

TEST(Aes, RejectsTamperedPadding) {
  const struct {
    const char* name;
    Data lastBlock;
    // Bytes left after unpadding, or nullopt when decryption must refuse. A two-byte pad leaves 16
    // - 2 = 14; a full-block pad leaves 0, which is a success and not a refusal.
    std::optional<std::size_t> unpaddedLength;
  } cases[] = {
      {"valid two-byte pad", fromHex("000102030405060708090a0b0c0d0202"), 14},
      {"valid full-block pad", fromHex("10101010101010101010101010101010"), 0},
      {"pad length zero", fromHex("000102030405060708090a0b0c0d0e00"), std::nullopt},
      {"pad length above a block", fromHex("000102030405060708090a0b0c0d0e11"), std::nullopt},
      {"pad bytes disagree", fromHex("000102030405060708090a0b0c0d0102"), std::nullopt},
      {"full-block pad with one wrong byte", fromHex("10101010101010101010101010101011"), std::nullopt},
  };
  for (const auto& [mode, iv] : kModes) {
    for (const auto& testCase : cases) {
      // Encrypt the chosen last block as is, so decryption sees exactly this padding.
      const auto ciphertext = Aes128(mode, Padding::None).encrypt(testCase.lastBlock, kKey, iv);
      ASSERT_TRUE(ciphertext.has_value());
      const auto plaintext = Aes128(mode, Padding::PKCS7).decrypt(*ciphertext, kKey, iv);
      // Keeps a refusal apart from an empty plaintext, since both would look like zero if only a
      // size were compared.
      const auto unpaddedLength = plaintext ? std::optional(plaintext->size()) : std::nullopt;
      EXPECT_EQ(unpaddedLength, testCase.unpaddedLength) << testCase.name;
    }
  }
}

TEST(Aes, RejectsLengthsThatAreNotWholeBlocks) {
  for (const auto& [mode, iv] : kModes) {
    const Aes128 padded(mode, Padding::PKCS7);
    const Aes128 raw(mode, Padding::None);
    for (const std::size_t length : {1u, 15u, 17u, 31u}) {
      EXPECT_FALSE(padded.decrypt(bytesOfLength(length), kKey, iv).has_value()) << length;
      EXPECT_FALSE(raw.encrypt(bytesOfLength(length), kKey, iv).has_value()) << length;
      EXPECT_FALSE(raw.decrypt(bytesOfLength(length), kKey, iv).has_value()) << length;
    }
    // Padded ciphertext always holds the pad block; unpadded, nothing in is nothing out.
    EXPECT_FALSE(padded.decrypt({}, kKey, iv).has_value());
    // An optional equals Data{} only when it holds an empty value, so a refusal would fail this
    // check.
    EXPECT_EQ(raw.encrypt({}, kKey, iv), Data{});
    EXPECT_EQ(raw.decrypt({}, kKey, iv), Data{});
  }
}

TEST(Aes, RejectsWrongKeyAndIvSizes) {
  const Data block = bytesOfLength(16);
  for (const auto& [mode, iv] : kModes) {
    const Aes128 aes(mode, Padding::PKCS7);
    // The sizes next to the accepted 16 and 32, plus 24: a valid AES key size in general, but one
    // this class refuses.
    for (const std::size_t keySize : {0u, 15u, 17u, 24u, 31u, 33u}) {
      EXPECT_FALSE(aes.encrypt(block, bytesOfLength(keySize), iv).has_value()) << keySize;
      EXPECT_FALSE(aes.decrypt(block, bytesOfLength(keySize), iv).has_value()) << keySize;
    }
  }
  const Aes128 cbc(Mode::CBC, Padding::PKCS7);
  for (const std::size_t ivSize : {0u, 8u, 15u, 17u}) {
    EXPECT_FALSE(cbc.encrypt(block, kKey, bytesOfLength(ivSize)).has_value()) << ivSize;
    EXPECT_FALSE(cbc.decrypt(block, kKey, bytesOfLength(ivSize)).has_value()) << ivSize;
  }
  const Aes128 ecb(Mode::ECB, Padding::PKCS7);
  // ECB uses no IV, and even a well-formed 16-byte one is refused instead of ignored, so a caller
  // who mixed up the modes finds out.
  EXPECT_FALSE(ecb.encrypt(block, kKey, kCbcIv).has_value());
  EXPECT_FALSE(ecb.decrypt(block, kKey, kCbcIv).has_value());
}
