#pragma once

#include <optional>

#include "platform/security/RsaKey.h"

namespace testsupport {

// RSA key pairs of the device key's size, made once with openssl and kept here: generating one
// costs a tenth of a second, and a test run signs in hundreds of devices. Handed out in turn, so
// that the devices of one test hold different keys.
class PrebuiltKeyPairs {
 public:
  static constexpr int kBits = 2024;

  // A pair of the next prebuilt key when `bits` is their size; otherwise a freshly generated one.
  static std::optional<platform::security::RsaKeyPair> next(int bits);
};

}  // namespace testsupport
