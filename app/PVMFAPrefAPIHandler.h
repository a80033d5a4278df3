#pragma once

#include <memory>
#include <string>

#include "app/PVNetworkManager.h"

namespace keyvant {

// The accounts-server client for how an account signs in on this device. Stateless; each request
// is device-signed with the account's registration of this device and completes once, on the main
// queue. Without that registration: an error, and nothing is sent. It never changes the stored
// account: callers do.
class PVMFAPrefAPIHandler {
 public:
  using Response = PVNetworkManager::CompletionBlock;

  static std::shared_ptr<PVMFAPrefAPIHandler> shared();

  // Turns MFA off for the current account on this device.
  void disableMode(Response completion);
  // The same for the named account, with its own registration and access token, whether it is
  // current or not.
  void disableMode(const std::string& kuid, Response completion);
};

}  // namespace keyvant
