#pragma once

#include <memory>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"
#include "localkelo/accounts/DeviceState.h"

namespace localkelo {

// The paths that name one registered device, opened when it registers. Under
// "/api/v1/account/self/user/self/device/", each device-signed with an access token of an
// account registered on the signing phone:
// - "<device token>/logout", a DELETE sent as POST with "X-HTTP-Method-Override", signed by that
//   device's phone: the token's account's tokens stop working and its registrations from that
//   phone go;
// - "<device token>" (DELETE as POST) and "<device token>/primary" (PUT): the device leaves the
//   account, or becomes its primary device;
// - "<push token>" (PUT): the phone describes itself anew;
// - "<Base32 of the push token>/launchsync" (GET): the account's state for that phone;
// - "<device token>/modeupdate" (PUT): the account's MFA mode.
class DeviceEndpoints {
 public:
  // Registers the device, in place of the account's registrations from the phone under any of
  // `formerPushTokens`, and opens its paths. Throws as DeviceRegistry::add does.
  static RegisteredDevice open(Server& server, const std::shared_ptr<AccountsData>& data,
                               const std::shared_ptr<DeviceState>& state, const DeviceSeed& seed,
                               const std::vector<std::string>& formerPushTokens = {});
  static void install(Server& server, const std::shared_ptr<AccountsData>& data,
                      const std::shared_ptr<DeviceState>& state, const RegisteredDevice& device);
};

}  // namespace localkelo
