#pragma once

#include <memory>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"

namespace localkelo {

// POST "/oauth/v2/token": the refresh grant and the code exchange of a browser sign-in. A form
// body (escaped or not, with or without a content type) with "grant_type":
// - "refresh_token", with "client_id", "client_secret", "refresh_token" and "scope"
//   (comma-separated): answers "access_token" and "expires_in" in milliseconds;
// - "authorization_code", with "client_id", "client_secret", "redirect_uri", "rt_hash" and "code"
//   of a pending grant: answers "refresh_token", and the account's data centre as the header
//   "X-Location-Meta", the Base64 of {location: {"accounts": base URL, "hosts": {}}}. A code is
//   good for one exchange.
// A refused grant answers 400 with "error".
class TokenEndpoint {
 public:
  static constexpr const char* kPath = "/oauth/v2/token";

  static void install(Server& server, std::shared_ptr<AccountsData> data);
};

}  // namespace localkelo
