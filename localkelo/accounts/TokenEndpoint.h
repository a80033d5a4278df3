#pragma once

#include <memory>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"

namespace localkelo {

// POST "/oauth/v2/token": the refresh grant. A form body (escaped or not, with or without a
// content type) with "grant_type" "refresh_token", "client_id", "client_secret",
// "refresh_token" and "scope" (comma-separated). Answers "access_token" and "expires_in" in
// milliseconds; a refused grant answers 400 with "error".
class TokenEndpoint {
 public:
  static constexpr const char* kPath = "/oauth/v2/token";

  static void install(Server& server, std::shared_ptr<AccountsData> data);
};

}  // namespace localkelo
