#pragma once

#include <memory>
#include <string>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"
#include "localkelo/accounts/DeviceState.h"

namespace localkelo {

// The account's devices, each call device-signed by one of them with the account's access token:
// GET ".../device" lists them ({"device": [...]}, the asking one marked current); PUT
// ".../device/<token>/primary" makes one the primary device, unless the account refuses
// ({"primary": {...}}); POST ".../device/<token>" with "X-HTTP-Method-Override: DELETE" removes
// one, making the device named by the query item "make_primary", if any, primary instead.
class DeviceListEndpoints {
 public:
  static void install(Server& server, std::shared_ptr<AccountsData> data);
  static Server::Handler primaryHandler(std::shared_ptr<AccountsData> data,
                                        std::shared_ptr<DeviceState> state, std::string deviceToken);
  static Server::Handler deleteHandler(std::shared_ptr<AccountsData> data, std::string deviceToken);
};

}  // namespace localkelo
