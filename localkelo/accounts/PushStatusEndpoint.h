#pragma once

#include <memory>
#include <string>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"

namespace localkelo {

// ".../device/<token>/pushstatus" (PUT) of one registered device, device-signed by it with an
// access token of its account: the phone's answer to a pending sign-in attempt of that account.
// {"pushstatus": {"status": 0|1, "token_id", "mode_pref": 0|1}} allows or denies one of the
// account's own attempts; {"pushstatus": {"totp_code", "token_id"}} allows another service's
// attempt with that entry's current code. An attempt is answered once, before it expires.
class PushStatusEndpoint {
 public:
  static Server::Handler handler(std::shared_ptr<AccountsData> data, std::string deviceToken);
};

}  // namespace localkelo
