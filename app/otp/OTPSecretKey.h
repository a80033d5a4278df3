#pragma once

#include <optional>
#include <string_view>

#include "platform/foundation/Data.h"

namespace keyvant {

// The key of a Base32 secret as people type and paste it: letter case is ignored, blanks and
// hyphens are skipped and the "=" padding is optional. Any other character, or no Base32 character
// at all, gives no key. Bits that do not fill a last byte are dropped.
class OTPSecretKey {
 public:
  static std::optional<platform::Data> decode(std::string_view secret);
};

}  // namespace keyvant
