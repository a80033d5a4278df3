#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"

namespace keyvant {

// The access-token map a sign-in hands the single-sign-on framework: one entry from the scopes,
// joined with ",", to the access token and its expiry (milliseconds since 1970, in decimal), as a
// keyed archive.
class AccessTokenArchive {
 public:
  static std::optional<platform::Data> archive(const std::vector<std::string>& scopes,
                                               const std::string& accessToken, std::int64_t expiresAt);
};

}  // namespace keyvant
