#pragma once

#include <memory>
#include <string>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"
#include "localkelo/accounts/DeviceState.h"

namespace localkelo {

// "/api/v1/account/self/user/self/device/<token>/modeupdate" (PUT) of one registered device:
// device-signed by that device, with an access token of the account the device registered for.
// The body {"modeupdate": {"mode": 0}} turns the account's MFA off: no mode, no preferred mode,
// no biometry.
class ModeUpdateEndpoint {
 public:
  static Server::Handler handler(std::shared_ptr<AccountsData> data, std::shared_ptr<DeviceState> state,
                                 std::string deviceToken);
};

}  // namespace localkelo
