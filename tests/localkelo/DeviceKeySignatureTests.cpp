/*
 * Signs a push token and nonce with the platform's own RSA key and digest, then hands the header
 * to DeviceSignature::verify, so the two sides are checked against each other. One key pair serves
 * the whole suite, made before the first test and released after the last, so tests must leave it
 * unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "localkelo/DeviceSignature.h"
#include "platform/crypto/Digest.h"
#include "platform/foundation/Base64.h"
#include "platform/security/RsaKey.h"

namespace {

using platform::security::RsaKey;

// The device's side as the phone does it: the platform's own key and digest, not the server's code.
class DeviceKeySignature : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { pair_ = RsaKey::generatePair(2024); }
  static void TearDownTestSuite() { pair_.reset(); }

  // Dereferences the pair, the digest and the signature unchecked, which is why each test asserts
  // pair_ before calling it.
  static std::string authorization(const std::string& pushToken, const std::string& nonce) {
    const auto digest = platform::crypto::Digest::sha1(platform::dataFromString(pushToken + ":" + nonce));
    const auto signature = pair_->privateKey->rawSign(*digest);
    return "Kelo-device " + platform::Base64::encode(*signature);
  }

  static platform::Data registeredKey() { return *pair_->publicKey->externalRepresentation(); }

  static inline std::optional<platform::security::RsaKeyPair> pair_;
};

TEST_F(DeviceKeySignature, TheServerAcceptsWhatTheDeviceSigned) {
  ASSERT_TRUE(pair_.has_value());
  EXPECT_TRUE(localkelo::DeviceSignature::verify(authorization("a1b2c3", "1700000000000"), "a1b2c3",
                                                 "1700000000000", registeredKey()));
}

TEST_F(DeviceKeySignature, TheServerRejectsATamperedSignature) {
  ASSERT_TRUE(pair_.has_value());
  auto header = authorization("a1b2c3", "1700000000000");
  auto signature = *platform::Base64::decode(header.substr(std::string("Kelo-device ").size()));
  // Flipping one bit keeps the length and leaves the new Base64 well formed, so the refusal has to
  // come from the signature's value.
  signature[signature.size() / 2] ^= 0x01;
  const auto tampered = "Kelo-device " + platform::Base64::encode(signature);
  EXPECT_FALSE(localkelo::DeviceSignature::verify(tampered, "a1b2c3", "1700000000000", registeredKey()));
  // A good signature replayed with another nonce is no better.
  EXPECT_FALSE(localkelo::DeviceSignature::verify(header, "a1b2c3", "1700000000001", registeredKey()));
}

}  // namespace
