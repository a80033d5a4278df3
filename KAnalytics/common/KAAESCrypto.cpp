/*
 * Wraps the platform's AES, key derivation and random source. Encryption runs through the static
 * AES128Operation, keyed by the password's own bytes, while decryption derives a key from the
 * password and the instance's salt and uses its IV. Cipher failures come back as an empty
 * optional, whereas a failed random draw or derivation is logged and replaced by zeros of the
 * asked length.
 */
#include "KAnalytics/common/KAAESCrypto.h"

#include <algorithm>

#include "KAnalytics/Logger/KLogExtension.h"
#include "platform/crypto/Aes128.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/foundation/Base64.h"

namespace kanalytics {

const KAAESCrypto& KAAESCrypto::sharedManager() {
  // Salt and IV are drawn once, when this instance is first asked for, and then stay the same for
  // the life of the process.
  static const KAAESCrypto crypto(kPassword);
  return crypto;
}

namespace {

// The first 16 UTF-8 bytes of the text, zero-padded.
platform::Data keyBytes(const std::string& text) {
  platform::Data bytes(platform::crypto::Aes128::kKeySize, 0);
  // The smaller of the two sizes bounds the copy: a five-byte text fills bytes 0 to 4 and leaves
  // eleven zeros. A longer text is cut by bytes, not characters.
  std::copy_n(text.begin(), std::min(text.size(), bytes.size()), bytes.begin());
  return bytes;
}

}  // namespace

// A failed draw leaves the zero-filled buffer, as a failed derivation leaves a zero key.
platform::Data KAAESCrypto::randomDataOfLength(std::size_t length) {
  if (auto drawn = platform::crypto::secureRandomBytes(length)) return *drawn;
  KLogExtensionInternal(__FILE__, __LINE__, __func__, "error",
                        "Unable to generate random bytes: " + std::to_string(length));
  return platform::Data(length, 0);
}

std::optional<platform::Data> KAAESCrypto::AES128Operation(Operation operation, const std::string& key,
                                                           const std::optional<std::string>& /*iv*/,
                                                           const platform::Data& data) {
  // ECB chains nothing, so an IV has nothing to act on.
  const platform::crypto::Aes128 cipher(platform::crypto::Aes128::Mode::ECB,
                                        platform::crypto::Aes128::Padding::PKCS7);
  // PKCS7 adds between 1 and 16 bytes when encrypting, so 16 bytes of input give 32 and empty
  // input gives 16.
  return operation == Operation::encrypt ? cipher.encrypt(data, keyBytes(key))
                                         : cipher.decrypt(data, keyBytes(key));
}

platform::Data KAAESCrypto::AESKeyForPassword(const std::string& password, const platform::Data& salt) {
  if (auto key = platform::crypto::Pbkdf2::deriveKey(
          platform::dataFromString(password), salt, platform::crypto::Pbkdf2::PseudoRandomAlgorithm::HmacSHA1,
          10000, platform::crypto::Aes128::kKey256Size)) {
    return *key;
  }
  KLogExtensionInternal(__FILE__, __LINE__, __func__, "error", "Unable to create AES key for password");
  return platform::Data(platform::crypto::Aes128::kKey256Size, 0);
}

KAAESCrypto::KAAESCrypto(std::string password)
    : KAAESCrypto(std::move(password), randomDataOfLength(8),
                  randomDataOfLength(platform::crypto::Aes128::kBlockSize)) {}

KAAESCrypto::KAAESCrypto(std::string password, platform::Data salt, platform::Data iv)
    : password_(std::move(password)), salt_(std::move(salt)), iv_(std::move(iv)) {}

// The key is derived afresh on every call and kept nowhere, so each decrypt pays for all 10000
// rounds.
platform::Data KAAESCrypto::aesKey() const { return AESKeyForPassword(password_, salt_); }

std::optional<platform::Data> KAAESCrypto::decrypt(const platform::Data& data) const {
  return platform::crypto::Aes128(platform::crypto::Aes128::Mode::CBC, platform::crypto::Aes128::Padding::PKCS7)
      .decrypt(data, aesKey(), iv_);
}

std::optional<platform::Data> KAAESCrypto::encrypt(const platform::Data& data) const {
  // Neither salt_ nor iv_ takes part here, so equal input under the same password gives equal
  // output, also across processes.
  return AES128Operation(Operation::encrypt, password_, std::nullopt, data);
}

std::string KAAESCrypto::getBase64StringFor(const std::string& text) const {
  const auto encrypted = encrypt(platform::dataFromString(text));
  // An empty text still encrypts to one 16-byte padding block, which is 24 Base64 characters, so
  // an empty result means only that encryption failed.
  return encrypted ? platform::Base64::encode(*encrypted) : std::string();
}

}  // namespace kanalytics
