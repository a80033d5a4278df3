#pragma once

#include <memory>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"
#include "localkelo/accounts/DeviceState.h"

namespace localkelo {

// POST "/api/v1/account/self/user/self/device": a phone registers for the account of the access
// token in "Authorization", unsigned, with {"device": {...}} holding at least its "public_key" and
// its push token as "device_token". The phone's earlier registrations for the account (under that
// push token or its "old_device_token") give way to the new one, which gets a fresh device token
// and its own paths; the reply describes it.
class DeviceRegistrationEndpoint {
 public:
  static void install(Server& server, std::shared_ptr<AccountsData> data, std::shared_ptr<DeviceState> state);
};

}  // namespace localkelo
