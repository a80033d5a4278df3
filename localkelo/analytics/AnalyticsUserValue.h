#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace localkelo {

// The "mam" header: the user's value, AES-128-ECB with PKCS7 padding under the SDK's fixed key,
// in Base64. Absent when the header does not decrypt to a non-empty text.
class AnalyticsUserValue {
 public:
  static std::optional<std::string> decrypt(std::string_view base64);
};

}  // namespace localkelo
