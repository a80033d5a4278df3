#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DeviceDetails.h"
#include "app/PVNetworkManager.h"
#include "platform/foundation/Error.h"

namespace keyvant {

class PVApps;
class PVDevice;
class PVUser;

// The accounts-server client for this phone as a registered device of an account: registration,
// launch sync, update of its description, the account's devices, the primary device, removal, and
// the maker's apps for the launcher. Stateless; every completion comes once, on the main queue.
class PVDeviceAPIHandler {
 public:
  using Response = PVNetworkManager::CompletionBlock;
  using ErrorResponse = std::function<void(std::optional<platform::Error> error)>;
  using DevicesResponse =
      std::function<void(std::optional<std::vector<std::shared_ptr<PVDevice>>> devices, std::optional<platform::Error> error)>;
  using AppsResponse =
      std::function<void(std::optional<std::vector<std::shared_ptr<PVApps>>> apps, std::optional<platform::Error> error)>;
  using StatusResponse = std::function<void(bool done, std::optional<platform::Error> error)>;

  static std::shared_ptr<PVDeviceAPIHandler> shared();

  // The account's state as the server keeps it for this phone. `migrationRequired` changes
  // nothing. Without a stored push token: an error and nothing sent.
  void launchSync(const std::optional<std::string>& havingBaseURL, const std::string& kuid,
                  bool migrationRequired, Response response);
  // Registers this phone for a newly signed-in account, with an access token the caller holds.
  void registerCurrentDevice(const std::string& usingToken, const std::string& baseURL, Response response);
  // True when the account's device record no longer describes this phone.
  bool isUpdateRequired(const PVUser& user) const;
  // Sends this phone's current description for the current account (`user` is not consulted).
  void updateDeviceIfNeeded(const PVUser& user, ErrorResponse response);
  // A reply without its list completes with ReplyMember's error, never with an empty list.
  void getAllDevices(DevicesResponse response);
  void getAppsForLauncher(AppsResponse response);
  void makePrimary(const std::string& token, StatusResponse response);
  void deleteDevice(const std::string& token, const std::optional<std::string>& primaryDeviceToken,
                    StatusResponse response);

 private:
  // This phone's description, gathered afresh; the same for every account.
  DeviceDetails getDeviceDetails(const PVUser& user) const;
};

}  // namespace keyvant
