#pragma once

#include <memory>
#include <string>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"
#include "localkelo/accounts/DeviceState.h"

namespace localkelo {

// PUT ".../device/<push token>": the signing account's registration from the phone with that push
// token describes the phone anew with {"device": {...}}; a "new_device_token" other than the
// current push token moves the registration, and its paths, to that token.
class DeviceUpdateEndpoint {
 public:
  static Server::Handler handler(Server& server, std::shared_ptr<AccountsData> data,
                                 std::shared_ptr<DeviceState> state, std::string pushToken);
};

}  // namespace localkelo
