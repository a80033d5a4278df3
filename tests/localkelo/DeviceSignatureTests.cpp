/*
 * Checks DeviceSignature::verify against signatures made directly with OpenSSL. The helpers sign
 * the bare SHA-1 of "token:nonce", wrap the result in the header text and export the key as DER;
 * one test passes these on unchanged, the other spoils one input per row. Helpers report with
 * EXPECT because ASSERT cannot be used in a function that returns a value, so a failed step is
 * recorded and the helper goes on.
 */
#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <vector>

#include "localkelo/DeviceSignature.h"
#include "platform/foundation/Base64.h"

namespace localkelo {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

constexpr const char* kPushToken = "push-token-0123";
constexpr const char* kNonce = "nonce-4567";

// The returned owner frees the key at the end of the test; the other helpers borrow the raw
// pointer and must not free it.
Key generateKey(unsigned int bits) {
  Key key(EVP_RSA_gen(bits), EVP_PKEY_free);
  EXPECT_NE(key, nullptr);
  return key;
}

platform::Data sha1(const std::string& text) {
  // Sized for OpenSSL's longest digest and then cut to the 20 bytes SHA-1 writes; uncut, the zeros
  // behind them would be signed too.
  platform::Data digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  EXPECT_EQ(EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha1(), nullptr), 1);
  digest.resize(length);
  return digest;
}

// What the device does: a raw PKCS#1 v1.5 signature over the bare SHA-1 digest.
platform::Data deviceSignature(EVP_PKEY* key, const std::string& pushToken, const std::string& nonce) {
  const platform::Data digest = sha1(pushToken + ":" + nonce);
  KeyContext context(EVP_PKEY_CTX_new(key, nullptr), EVP_PKEY_CTX_free);
  std::size_t length = 0;
  EXPECT_EQ(EVP_PKEY_sign_init(context.get()), 1);
  // No signature digest is set on the context, so the 20 bytes are padded as they are; naming
  // SHA-1 here would add the DigestInfo that the server refuses.
  EXPECT_EQ(EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING), 1);
  // A null output only asks for the room needed. In the second call length goes in as the buffer's
  // size and comes back as the bytes written, 256 for a 2048-bit key.
  EXPECT_EQ(EVP_PKEY_sign(context.get(), nullptr, &length, digest.data(), digest.size()), 1);
  platform::Data signature(length);
  EXPECT_EQ(EVP_PKEY_sign(context.get(), signature.data(), &length, digest.data(), digest.size()), 1);
  signature.resize(length);
  return signature;
}

// The usual signature form, with the digest wrapped in a DigestInfo: not what the device sends.
platform::Data digestInfoSignature(EVP_PKEY* key, const std::string& message) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  std::size_t length = 0;
  EXPECT_EQ(EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, key), 1);
  // Again only the length is asked for, so the message can wait until the next call. For RSA it is
  // exact, and nothing needs trimming afterwards.
  EXPECT_EQ(EVP_DigestSign(context.get(), nullptr, &length, nullptr, 0), 1);
  platform::Data signature(length);
  EXPECT_EQ(EVP_DigestSign(context.get(), signature.data(), &length,
                           reinterpret_cast<const unsigned char*>(message.data()), message.size()),
            1);
  return signature;
}

platform::Data pkcs1PublicKey(EVP_PKEY* key) {
  // For an RSA key this encoding is the bare PKCS#1 modulus and exponent, without the algorithm
  // identifier of a SubjectPublicKeyInfo.
  platform::Data der(static_cast<std::size_t>(i2d_PublicKey(key, nullptr)));
  // i2d_PublicKey moves the pointer it is given past the last byte written, so it gets a copy.
  unsigned char* cursor = der.data();
  EXPECT_EQ(i2d_PublicKey(key, &cursor), static_cast<int>(der.size()));
  return der;
}

std::string headerFor(const platform::Data& signature) {
  return "Kelo-device " + platform::Base64::encode(signature);
}

TEST(DeviceSignature, AcceptsTheDeviceSignatureForEachKeySize) {
  // A 2024-bit key signs in 253 bytes and a 2048-bit one in 256, so a length fixed at 256 would
  // fail the second round.
  for (const unsigned int bits : {2048u, 2024u}) {
    SCOPED_TRACE(bits);
    const Key key = generateKey(bits);
    const std::string header = headerFor(deviceSignature(key.get(), kPushToken, kNonce));
    EXPECT_TRUE(DeviceSignature::verify(header, kPushToken, kNonce, pkcs1PublicKey(key.get())));
  }
}

struct RejectedCase {
  const char* name;
  std::string header;
  std::string pushToken = kPushToken;
  std::string nonce = kNonce;
  platform::Data publicKey;
};

TEST(DeviceSignature, RejectsAnythingButTheExactSignedHeader) {
  const Key key = generateKey(2048);
  const Key otherKey = generateKey(2048);
  const platform::Data publicKey = pkcs1PublicKey(key.get());
  const platform::Data signature = deviceSignature(key.get(), kPushToken, kNonce);
  const std::string encoded = platform::Base64::encode(signature);

  platform::Data tampered = signature;
  tampered[tampered.size() / 2] ^= 0x01;
  const platform::Data truncated(signature.begin(), signature.end() - 1);
  platform::Data keyWithTrailingByte = publicKey;
  keyWithTrailingByte.push_back(0);
  // The DER lengths at the front now promise ten bytes more than follow.
  const platform::Data truncatedKey(publicKey.begin(), publicKey.end() - 10);

  // Each row departs from the accepted input in one respect, so a row that passes verification
  // points at the check that is missing. The bad Base64 row replaces two characters rather than
  // adding them, which keeps the length right.
  const RejectedCase cases[] = {
      {"tampered signature byte", headerFor(tampered), kPushToken, kNonce, publicKey},
      {"other nonce", headerFor(signature), kPushToken, "nonce-4568", publicKey},
      {"other push token", headerFor(signature), "push-token-0124", kNonce, publicKey},
      {"missing prefix", encoded, kPushToken, kNonce, publicKey},
      {"prefix in other case", "kelo-device " + encoded, kPushToken, kNonce, publicKey},
      {"other scheme", "Bearer " + encoded, kPushToken, kNonce, publicKey},
      {"two spaces", "Kelo-device  " + encoded, kPushToken, kNonce, publicKey},
      {"trailing space", headerFor(signature) + " ", kPushToken, kNonce, publicKey},
      {"bad Base64", "Kelo-device !!" + encoded.substr(2), kPushToken, kNonce, publicKey},
      {"empty signature", "Kelo-device ", kPushToken, kNonce, publicKey},
      {"signature a byte short", headerFor(truncated), kPushToken, kNonce, publicKey},
      {"signature with DigestInfo",
       headerFor(digestInfoSignature(key.get(), std::string(kPushToken) + ":" + kNonce)), kPushToken, kNonce,
       publicKey},
      {"other key", headerFor(signature), kPushToken, kNonce, pkcs1PublicKey(otherKey.get())},
      {"truncated key", headerFor(signature), kPushToken, kNonce, truncatedKey},
      {"key with trailing byte", headerFor(signature), kPushToken, kNonce, keyWithTrailingByte},
      {"no key", headerFor(signature), kPushToken, kNonce, {}},
  };
  for (const auto& testCase : cases) {
    // Names the row in a failure. ERR_peek_error leaves the error in the queue, so one left behind
    // fails the later rows as well: look at the first that failed.
    SCOPED_TRACE(testCase.name);
    EXPECT_FALSE(
        DeviceSignature::verify(testCase.header, testCase.pushToken, testCase.nonce, testCase.publicKey));
    // Stale errors would make the next TLS call on this server thread look failed.
    EXPECT_EQ(ERR_peek_error(), 0u);
  }
}

}  // namespace
}  // namespace localkelo
