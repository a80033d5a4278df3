#pragma once

#include <memory>
#include <string>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"

namespace localkelo {

// The device-signed calls about the signed-in account under "/api/v1/account/self/user/self":
// GET and PUT "/profile", POST "/passphrase" (with "X-HTTP-Method-Override: DELETE" it removes
// the passphrase), PUT "/backupcodes", and PUT "/resetpassword"
// {"resetpassword": {"oldP", "newP", "rWS", "rAS"}}, which wants the account's password and keeps
// which sessions were to end.
class SelfUserEndpoints {
 public:
  static constexpr const char* kBasePath = "/api/v1/account/self/user/self";

  static void install(Server& server, std::shared_ptr<AccountsData> data);
};

}  // namespace localkelo
