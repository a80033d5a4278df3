#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Data.h"

namespace platform::passgate {

// An account's access token as the sign-in stored it, with the entry (a scope list) it sits under.
struct StoredAccessToken {
  std::string scopeKey;
  std::string accessToken;
  std::int64_t expiresAtMilliseconds = 0;
};

// The "access_token_dictionary" item: a keyed archive of a map from a comma-joined scope list to
// an array of two texts, the access token and its expiry in milliseconds since 1970.
class AccessTokenMap {
 public:
  // The first well-formed entry; absent when there is none.
  static std::optional<StoredAccessToken> decode(const Data& archive);
  static std::optional<Data> encode(const StoredAccessToken& token);
};

}  // namespace platform::passgate
