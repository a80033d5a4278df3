#pragma once

#include <memory>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"

namespace localkelo {

// The account signed out by the server itself, on every device, as its owner or the staff may do
// elsewhere: POST "/accounts/sign-out" {"kuid"} revokes every token of a known account, so that
// each request with one of them is refused from then on and no token is refreshed. Answers
// {"signed_out": true}.
class AccountSignOutEndpoint {
 public:
  static constexpr const char* kPath = "/accounts/sign-out";

  static void install(Server& server, std::shared_ptr<AccountsData> data);
};

}  // namespace localkelo
