#include "KAnalytics/common/KAAESCrypto.h"

#include "platform/crypto/Aes128.h"
#include "platform/foundation/Base64.h"

namespace kanalytics {

const KAAESCrypto& KAAESCrypto::sharedManager() {
  static const KAAESCrypto crypto(kPassword);
  return crypto;
}

std::optional<platform::Data> KAAESCrypto::encrypt(const platform::Data& data) const {
  if (password_.size() > platform::crypto::Aes128::kKeySize) return std::nullopt;
  platform::Data key(platform::crypto::Aes128::kKeySize, 0);
  std::copy(password_.begin(), password_.end(), key.begin());
  return platform::crypto::Aes128(platform::crypto::Aes128::Mode::ECB,
                                  platform::crypto::Aes128::Padding::PKCS7)
      .encrypt(data, key);
}

std::string KAAESCrypto::getBase64StringFor(const std::string& text) const {
  const auto encrypted = encrypt(platform::dataFromString(text));
  return encrypted ? platform::Base64::encode(*encrypted) : std::string();
}

}  // namespace kanalytics
