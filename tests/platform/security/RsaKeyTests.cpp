/*
 * Checks RSA key objects against OpenSSL called directly: sizes, export and import, raw
 * signatures, encryption with PKCS#1 v1.5 padding, and the key sizes that generation accepts. The
 * helpers parse exported bytes into a separate OpenSSL key and run public-key operations on it, so
 * an error made the same way on both sides of RsaKey would still show. The fixture's tests share
 * one 2024-bit pair, created before the first and released after the last, so they must only read
 * it. Tests that need damaged data change copies.
 */
#include <gtest/gtest.h>
#include <openssl/decoder.h>
#include <openssl/encoder.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/security/RsaKey.h"

namespace sec = platform::security;
using platform::Data;
using platform::dataFromString;

namespace {

// OpenSSL used directly, independent of RsaKey, to check what RsaKey produces.
struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
struct ContextFree {
  void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_PKEY_CTX, ContextFree>;

// Parses PKCS#1 RSAPublicKey DER; absent unless every byte was consumed.
Pkey parseRsaPublicKey(const Data& der) {
  EVP_PKEY* key = nullptr;
  // "type-specific" selects the bare PKCS#1 structure, so a key wrapped in SubjectPublicKeyInfo
  // does not match.
  OSSL_DECODER_CTX* decoder = OSSL_DECODER_CTX_new_for_pkey(&key, "DER", "type-specific", "RSA",
                                                            EVP_PKEY_PUBLIC_KEY, nullptr, nullptr);
  const unsigned char* cursor = der.data();
  // The decoder lowers this by the number of bytes it consumes, so anything above zero afterwards
  // means there was data behind the key.
  std::size_t remaining = der.size();
  const bool decoded = decoder != nullptr && OSSL_DECODER_from_data(decoder, &cursor, &remaining) == 1;
  OSSL_DECODER_CTX_free(decoder);
  // Ownership is taken before the result is judged, so a key decoded from input with trailing
  // bytes is still freed when null is returned.
  Pkey parsed(key);
  return decoded && remaining == 0 ? std::move(parsed) : nullptr;
}

Data sha1(const std::string& text) {
  // EVP_Digest writes the whole hash without knowing the buffer's size, so these 20 bytes must
  // match the length of SHA-1.
  Data digest(20);
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha1(), nullptr);
  return digest;
}

// `padding` applied by OpenSSL's public-key operation: encryption, or recovery of signed bytes.
std::optional<Data> publicOperation(EVP_PKEY* key, const Data& input, int padding, bool recover) {
  Context context(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
  // The encrypt and recover functions have matching signatures, so one code path can serve both.
  // The padding can be set only after init has chosen the operation.
  const auto init = recover ? EVP_PKEY_verify_recover_init : EVP_PKEY_encrypt_init;
  const auto run = recover ? EVP_PKEY_verify_recover : EVP_PKEY_encrypt;
  std::size_t length = 0;
  if (!context || init(context.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(context.get(), padding) != 1 ||
      run(context.get(), nullptr, &length, input.data(), input.size()) != 1) {
    return std::nullopt;
  }
  // The first run had no output buffer and only reported the space needed, which is the block size
  // for RSA.
  Data output(length);
  if (run(context.get(), output.data(), &length, input.data(), input.size()) != 1) return std::nullopt;
  // The second run stores the real length, which can be smaller: recovering a 20-byte digest from
  // a 253-byte signature leaves 20 bytes of a 253-byte buffer.
  output.resize(length);
  return output;
}

class RsaKey : public ::testing::Test {
 protected:
  // Generation is slow under the sanitizers: one pair serves the suite.
  static void SetUpTestSuite() { keys = sec::RsaKey::generatePair(2024).value(); }
  static void TearDownTestSuite() { keys = {}; }

  // Returns a fresh copy, so a test may cut or extend it without touching the shared key.
  static Data publicKeyData() { return *keys.publicKey->externalRepresentation(); }

  static inline sec::RsaKeyPair keys;
};

TEST_F(RsaKey, A2024BitPairHasTheSizesTheServerExpects) {
  ASSERT_NE(keys.privateKey, nullptr);
  ASSERT_NE(keys.publicKey, nullptr);
  EXPECT_EQ(keys.privateKey->keyClass(), sec::KeyClass::privateKey);
  EXPECT_EQ(keys.publicKey->keyClass(), sec::KeyClass::publicKey);
  for (const auto& key : {keys.privateKey, keys.publicKey}) {
    EXPECT_EQ(key->sizeInBits(), 2024);
    EXPECT_EQ(key->blockSize(), 253U);
  }
  // The DER adds up as 4 bytes of sequence header, 257 for the modulus (3 of header, a zero byte
  // because the top bit is set, 253 of number) and 5 for an exponent of three bytes such as 65537:
  // 4 + 257 + 5 = 266.
  EXPECT_EQ(publicKeyData().size(), 266U);
  EXPECT_EQ(keys.privateKey->publicKey()->externalRepresentation(), publicKeyData());
}

TEST_F(RsaKey, PublicKeyDataIsAPkcs1RsaPublicKeyOfThePair) {
  const Pkey parsed = parseRsaPublicKey(publicKeyData());
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(EVP_PKEY_get_bits(parsed.get()), 2024);
  const Data message = dataFromString("sealed by OpenSSL");
  const auto ciphertext = publicOperation(parsed.get(), message, RSA_PKCS1_PADDING, false);
  ASSERT_TRUE(ciphertext.has_value());
  // Parsing alone would accept any well-formed key. Decrypting what OpenSSL sealed with the parsed
  // key ties the exported numbers to this private key.
  EXPECT_EQ(keys.privateKey->decrypt(*ciphertext), message);
}

TEST_F(RsaKey, ImportsPublicKeyDataAndNothingElse) {
  const auto imported = sec::RsaKey::fromExternalRepresentation(publicKeyData(), sec::KeyClass::publicKey);
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(imported->externalRepresentation(), publicKeyData());
  const Data digest = sha1("imported");
  EXPECT_TRUE(imported->rawVerify(digest, *keys.privateKey->rawSign(digest)));

  Data truncated = publicKeyData();
  truncated.pop_back();
  Data trailing = publicKeyData();
  trailing.push_back(0);
  // Holds the same public key in the more common wrapping, which is valid DER but must still be
  // refused on import.
  Data subjectPublicKeyInfo;
  {
    const Pkey parsed = parseRsaPublicKey(publicKeyData());
    OSSL_ENCODER_CTX* encoder = OSSL_ENCODER_CTX_new_for_pkey(parsed.get(), EVP_PKEY_PUBLIC_KEY, "DER",
                                                              "SubjectPublicKeyInfo", nullptr);
    // Starting from null makes the encoder allocate the buffer, which the caller then has to
    // release with OPENSSL_free.
    unsigned char* bytes = nullptr;
    std::size_t length = 0;
    ASSERT_EQ(OSSL_ENCODER_to_data(encoder, &bytes, &length), 1);
    subjectPublicKeyInfo.assign(bytes, bytes + length);
    OPENSSL_free(bytes);
    OSSL_ENCODER_CTX_free(encoder);
  }
  // The name is printed on failure to tell the rows apart. The last row uses bytes that import
  // well as a public key, so only the requested class can cause the refusal.
  const struct {
    const char* name;
    Data der;
    sec::KeyClass keyClass;
  } rejected[] = {
      {"nothing", {}, sec::KeyClass::publicKey},
      {"truncated", truncated, sec::KeyClass::publicKey},
      {"trailing byte", trailing, sec::KeyClass::publicKey},
      {"not DER", dataFromString("-----BEGIN RSA PUBLIC KEY-----"), sec::KeyClass::publicKey},
      {"wrapped in SubjectPublicKeyInfo", subjectPublicKeyInfo, sec::KeyClass::publicKey},
      {"private key as public", *keys.privateKey->externalRepresentation(), sec::KeyClass::publicKey},
      {"public key as private", publicKeyData(), sec::KeyClass::privateKey},
  };
  for (const auto& r : rejected)
    EXPECT_EQ(sec::RsaKey::fromExternalRepresentation(r.der, r.keyClass), nullptr) << r.name;
}

TEST_F(RsaKey, RawSignatureCoversTheGivenDigestWithoutDigestInfo) {
  const Data digest = sha1("K-Authorization payload");
  const auto signature = keys.privateKey->rawSign(digest);
  ASSERT_TRUE(signature.has_value());
  EXPECT_EQ(signature->size(), 253U);

  const Pkey parsed = parseRsaPublicKey(publicKeyData());
  ASSERT_NE(parsed, nullptr);
  // Recovery strips only the block padding and returns all that was signed. Had the signer wrapped
  // the SHA-1 digest in a DigestInfo, 35 bytes would come back instead of 20.
  EXPECT_EQ(publicOperation(parsed.get(), *signature, RSA_PKCS1_PADDING, true), digest);
  EXPECT_TRUE(keys.publicKey->rawVerify(digest, *signature));
}

TEST_F(RsaKey, RawVerifyRejectsWhatWasNotSigned) {
  const Data digest = sha1("signed");
  const Data signature = *keys.privateKey->rawSign(digest);
  Data flipped = signature;
  // One changed bit inside the 253 bytes keeps the length right, so the length check alone cannot
  // reject it.
  flipped[100] ^= 0x01;
  Data truncated = signature;
  truncated.pop_back();
  const struct {
    const char* name;
    Data digest;
    Data signature;
  } cases[] = {
      {"another digest", sha1("not signed"), signature},
      {"a flipped bit", digest, flipped},
      {"a short signature", digest, truncated},
      {"no signature", digest, {}},
  };
  for (const auto& c : cases) EXPECT_FALSE(keys.publicKey->rawVerify(c.digest, c.signature)) << c.name;
}

TEST_F(RsaKey, EncryptsUpToTheBlockLessPaddingAndDecryptsBack) {
  // PKCS#1 v1.5 needs 11 bytes of the block: two leading bytes, at least eight of random padding
  // and a zero separator. That leaves 253 - 11 = 242 for the message, and an empty message is
  // allowed too.
  for (std::size_t length : {0U, 1U, 20U, 242U}) {
    const Data message(length, 0xA5);
    const auto ciphertext = keys.publicKey->encrypt(message);
    ASSERT_TRUE(ciphertext.has_value()) << length;
    EXPECT_EQ(ciphertext->size(), 253U);
    EXPECT_NE(keys.publicKey->encrypt(message), ciphertext) << "padding must be random";
    EXPECT_EQ(keys.privateKey->decrypt(*ciphertext), message) << length;
  }
  // One byte more would leave room for only seven bytes of padding.
  EXPECT_FALSE(keys.publicKey->encrypt(Data(243, 1)).has_value());
}

TEST_F(RsaKey, DecryptingATamperedCiphertextFails) {
  const Pkey parsed = parseRsaPublicKey(publicKeyData());
  ASSERT_NE(parsed, nullptr);
  // Raw RSA over a chosen block gives a ciphertext of exactly that broken padding.
  auto sealedBlock = [&](std::vector<std::uint8_t> head, std::uint8_t fill) {
    // The head replaces the start of a full block. Each head used below begins with 0x00 or 0x01,
    // which keeps the number under a 2024-bit modulus, whose first byte is at least 0x80.
    Data block(253, fill);
    std::copy(head.begin(), head.end(), block.begin());
    return *publicOperation(parsed.get(), block, RSA_NO_PADDING, false);
  };
  Data valid = *keys.publicKey->encrypt(dataFromString("secret"));
  Data shortened(valid.begin(), valid.end() - 1);
  Data lengthened = valid;
  lengthened.push_back(0);
  // A proper block is 0x00, 0x02, eight or more nonzero bytes, 0x00, then the message. The fill
  // 0x5A is never zero, so the first row has no separator at all; the third has its separator
  // after just three padding bytes. The block of 0xFF bytes is the largest 2024-bit number, so no
  // modulus of that size exceeds it.
  const struct {
    const char* name;
    Data ciphertext;
  } cases[] = {
      {"no separator after the padding", sealedBlock({0x00, 0x02}, 0x5A)},
      {"a signature block",
       sealedBlock({0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, 0x5A)},
      {"padding shorter than eight bytes", sealedBlock({0x00, 0x02, 0x11, 0x22, 0x33, 0x00}, 0x5A)},
      {"a leading byte other than zero",
       sealedBlock({0x01, 0x02, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x00}, 0x5A)},
      {"above the modulus", Data(253, 0xFF)},
      {"a byte short", shortened},
      {"a byte long", lengthened},
      {"empty", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(keys.privateKey->decrypt(c.ciphertext), std::nullopt) << c.name;
}

TEST_F(RsaKey, APublicKeyNeitherSignsNorDecrypts) {
  // The ciphertext is valid for this pair, so the refusal to decrypt can only come from the class
  // of the key.
  const Data ciphertext = *keys.publicKey->encrypt(dataFromString("secret"));
  EXPECT_EQ(keys.publicKey->decrypt(ciphertext), std::nullopt);
  EXPECT_EQ(keys.publicKey->rawSign(sha1("x")), std::nullopt);
}

TEST(RsaKeyGeneration, AnySizeOpenSslAcceptsAndNoOther) {
  const struct {
    int bits;
    std::size_t blockSize;
  } sizes[] = {{512, 64}, {1000, 125}};
  for (const auto& s : sizes) {
    const auto pair = sec::RsaKey::generatePair(s.bits);
    ASSERT_TRUE(pair.has_value()) << s.bits;
    EXPECT_EQ(pair->publicKey->blockSize(), s.blockSize);
    EXPECT_EQ(pair->privateKey->sizeInBits(), s.bits);
  }
  // The accepted range runs from 512 to 16384 bits, so 511 and 16385 sit just outside its ends.
  // The 1000-bit case above shows that a size need not be a power of two.
  for (int bits : {-1, 0, 256, 511, 16385}) EXPECT_FALSE(sec::RsaKey::generatePair(bits).has_value()) << bits;
}

}  // namespace
