#pragma once

#include <memory>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"
#include "localkelo/accounts/DeviceState.h"

namespace localkelo {

// The account's set-up left unfinished on the phone, as after a sign-in whose MFA set-up is done
// elsewhere: POST "/phones/unfinished-setup" {"kuid"} makes the launch sync report
// "setup_completed" false for a known account, until a phone sends its MFA mode or its role. The
// rest of its security is kept. Answers {"setup_completed": false}.
class UnfinishedSetupEndpoint {
 public:
  static constexpr const char* kPath = "/phones/unfinished-setup";

  static void install(Server& server, std::shared_ptr<AccountsData> data, std::shared_ptr<DeviceState> state);
};

}  // namespace localkelo
