#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/security/KeychainAttributes.h"

namespace platform::security {

// How one half of a generated pair is kept: only a permanent key becomes a keychain item.
struct KeyPairAttributes {
  bool isPermanent = false;
  std::optional<Data> applicationTag;
  std::optional<std::string> label;
};

struct KeyPairParameters {
  int keySizeInBits = 0;
  // Where permanent halves go; the caller's default group when absent.
  std::optional<std::string> accessGroup;
  std::optional<Accessibility> accessible;
  KeyPairAttributes privateKeyAttrs;
  KeyPairAttributes publicKeyAttrs;
};

}  // namespace platform::security
