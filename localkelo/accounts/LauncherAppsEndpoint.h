#pragma once

#include <memory>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/DeviceState.h"

namespace localkelo {

// POST "/accounts/mobileapp/details" with the form "deviceType=0", unsigned and without a token:
// the maker's apps for the launcher, {"mobileapps": [...]}.
class LauncherAppsEndpoint {
 public:
  static void install(Server& server, std::shared_ptr<DeviceState> state);
};

}  // namespace localkelo
