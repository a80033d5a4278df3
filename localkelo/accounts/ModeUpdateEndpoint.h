#pragma once

#include <memory>
#include <string>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"
#include "localkelo/accounts/DeviceState.h"

namespace localkelo {

// "/api/v1/account/self/user/self/device/<token>/modeupdate" (PUT) of one registered device:
// device-signed by that device, with an access token of the account the device registered for.
// The body {"modeupdate": {...}} holds one of: "mode" 0 alone, which turns the account's MFA off;
// "restrict_signin" (a boolean); "mode" (1 or 2), "mode_pref" and "bio_type"; the same with
// "make_primary" ("true" makes the device the account's primary one) and a "mode" of 0 too.
// A mode choice also ends the phone's unfinished set-up. What it sets, the launch sync reports.
class ModeUpdateEndpoint {
 public:
  static Server::Handler handler(std::shared_ptr<AccountsData> data, std::shared_ptr<DeviceState> state,
                                 std::string deviceToken);
};

}  // namespace localkelo
