#pragma once

#include <memory>
#include <string>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"

namespace localkelo {

// The paths that carry one device's token, opened when the device registers:
// "/api/v1/account/self/user/self/device/<token>/logout", a DELETE sent as POST with
// "X-HTTP-Method-Override", device-signed by that device. It signs the token's account out of
// the phone: the account's tokens stop working and its registrations from that phone go.
class DeviceEndpoints {
 public:
  static void install(Server& server, std::shared_ptr<AccountsData> data, const std::string& deviceToken);
};

}  // namespace localkelo
