#pragma once

#include <memory>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"

namespace localkelo {

// ".../tpsecret": an account's backup of its phones' secrets of other services. GET gives
// {"tpsecret": [records]}; POST {"tpsecret_all": [...]} replaces the list; PUT
// {"tpsecret": {"sync_tpsecret": "true" | "false"}} sets the sync flag; POST with
// "X-HTTP-Method-Override: DELETE" removes the list. Each needs a device-signed request whose token
// holds the method's "idpserver.tpsecret.*" scope.
class TPSecretEndpoints {
 public:
  static constexpr const char* kNoListMessage = "Requested data not exists";

  static void install(Server& server, std::shared_ptr<AccountsData> data);
};

}  // namespace localkelo
