#pragma once

#include <memory>
#include <string>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"
#include "localkelo/accounts/DeviceState.h"

namespace localkelo {

// GET ".../device/<Base32 of a push token>/launchsync": the account's state for its registration
// from that phone, as {"launchsync": [{"device_details", "user_details"}]}. The phone names
// itself by the same Base32 text in the query item "device_token" and signs over its push token;
// the access token names the account.
class LaunchSyncEndpoint {
 public:
  static Server::Handler handler(std::shared_ptr<AccountsData> data, std::shared_ptr<DeviceState> state,
                                 std::string encodedPushToken);
};

}  // namespace localkelo
