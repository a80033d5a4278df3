#pragma once

#include <optional>
#include <string_view>

#include "platform/foundation/Data.h"

namespace keyvant {

// The key of a Base32 secret as people type and paste it: letter case is ignored, blanks and
// hyphens are skipped and the "=" padding is optional. Bits that do not fill a last byte are
// dropped. Any other character, or too few Base32 characters to fill one byte, gives no key: an
// empty key would still give codes, the same for every such secret.
class OTPSecretKey {
 public:
  static std::optional<platform::Data> decode(std::string_view secret);
};

}  // namespace keyvant
