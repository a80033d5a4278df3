/*
 * Pins the text format and the refusals of the secret cipher through its two calls, aesEncrypt and
 * aesDecrypt. The helper encrypted() fixes the IV and the padding, so a test varies just the text
 * and the key, and decryption needs the same two constants to undo it. The expectations cover
 * ciphertext shape, known results, round trips, key length and refused input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Authenticator/SecretCipher.h"

namespace {

using keyvant::SecretCipher;

constexpr const char* kIV = "qetuvbnmx";
constexpr std::uint32_t kPadding = SecretCipher::kPKCS7Padding;

std::string encrypted(const std::string& plaintext, const std::string& key = "my passphrase") {
  return SecretCipher::aesEncrypt(plaintext, key, kIV, kPadding).value();
}

TEST(SecretCipherTest, CiphertextIsPaddedUpperCaseBase32OfWholeBlocks) {
  const auto empty = encrypted("");
  // PKCS7 adds a whole block to an empty text: 16 bytes make 26 Base32 characters, filled up to 32
  // with six signs.
  EXPECT_EQ(empty.size(), 32u);
  EXPECT_TRUE(empty.ends_with("======"));
  const auto sixteen = encrypted("ABCDEFGHIJKLMNOP");
  // Sixteen bytes of text gain a full padding block: 32 bytes make 52 characters and four signs,
  // 56 in all.
  EXPECT_EQ(sixteen.size(), 56u);
  EXPECT_TRUE(sixteen.ends_with("====") && !sixteen.ends_with("====="));
  EXPECT_EQ(encrypted("ABCDEFGHIJKLMNOP"), sixteen);
}

// Made with `openssl enc -aes-128-cbc` under the zero-filled key and IV, then `base32`.
TEST(SecretCipherTest, MatchesTheCommandLineTool) {
  EXPECT_EQ(encrypted("JBSWY3DPEHPK3PXP"), "PDDL4ODSRXYRBKATPTDX3SBCN5GVCM7ZNLDE24OXONDCRZQNFFDQ====");
  EXPECT_EQ(encrypted("", "password"), "D6RZOZRUBLYZGQAPVEKJXIWVEE======");
}

TEST(SecretCipherTest, RoundTripsTextOfAnyLength) {
  const std::vector<std::string> plaintexts = {"",
                                               "a",
                                               "JBSWY3DPEHPK3PXP",
                                               "0123456789abcdef0",
                                               "gr\xC3\xBC\xC3\x9F dich \xE2\x9C\x93",
                                               std::string(100, 'x')};
  for (const auto& plaintext : plaintexts) {
    for (const std::string key : {"", "k", "p\xC3\xA4ssphrase", "a passphrase longer than sixteen bytes"}) {
      EXPECT_EQ(SecretCipher::aesDecrypt(encrypted(plaintext, key), key, kIV, kPadding), plaintext)
          << plaintext << " / " << key;
    }
  }
}

TEST(SecretCipherTest, OnlyTheFirstSixteenKeyBytesCount) {
  EXPECT_EQ(encrypted("secret", "0123456789abcdefXYZ"), encrypted("secret", "0123456789abcdef"));
  EXPECT_NE(encrypted("secret", "0123456789abcde"), encrypted("secret", "0123456789abcdef"));
}

TEST(SecretCipherTest, AWrongKeyOrInputThatIsNotBase32GivesNoPlaintext) {
  const auto ciphertext = encrypted("JBSWY3DPEHPK3PXP", "right");
  const auto withWrongKey = SecretCipher::aesDecrypt(ciphertext, "wrong", kIV, kPadding);
  // Padding can check out by chance under a wrong key, so the test rules out the original text and
  // not some other result.
  EXPECT_NE(withWrongKey, "JBSWY3DPEHPK3PXP");
  std::string lowerCase = ciphertext;
  for (auto& character : lowerCase)
    character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  // Cut to 40 characters, the ciphertext is 25 bytes, and the last input is 3 bytes: neither is
  // whole 16-byte blocks.
  const std::vector<std::string> inputs = {lowerCase, ciphertext.substr(0, 40), "not base32!", "MZXW6==="};
  for (const auto& input : inputs) {
    EXPECT_EQ(SecretCipher::aesDecrypt(input, "right", kIV, kPadding), std::nullopt) << input;
  }
  EXPECT_EQ(SecretCipher::aesEncrypt("bad \xFF utf-8", "right", kIV, kPadding), std::nullopt);
}

}  // namespace
