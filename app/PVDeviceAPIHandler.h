#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/PVNetworkManager.h"

namespace keyvant {

// The accounts-server client for this device's registrations.
class PVDeviceAPIHandler {
 public:
  using Response = PVNetworkManager::CompletionBlock;

  static std::shared_ptr<PVDeviceAPIHandler> shared();

  // The account's state as the server keeps it for this device: a device-signed GET with the
  // account's access token, to the given accounts server or the one the request layer chooses.
  // Completes on the main queue; without a stored push token with an error and nothing sent.
  void launchSync(const std::optional<std::string>& havingBaseURL, const std::string& kuid,
                  Response response);
};

}  // namespace keyvant
