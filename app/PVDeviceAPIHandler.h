#pragma once

#include <functional>
#include <map>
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
// the maker's apps for the launcher. A change goes under its ChangesUnderWay change, for the
// account that change names; a read names its account. Main queue; every completion comes once, on
// the main queue, with the account its request went for. It keeps only the device updates under
// way, one an account.
class PVDeviceAPIHandler {
 public:
  using Change = ChangesUnderWay::Change;
  using Response = PVNetworkManager::AccountCompletion;
  using ErrorResponse = std::function<void(std::optional<platform::Error> error, const std::string& kuid)>;
  using DevicesResponse = std::function<void(std::optional<std::vector<std::shared_ptr<PVDevice>>> devices,
                                             std::optional<platform::Error> error, const std::string& kuid)>;
  using AppsResponse = std::function<void(std::optional<std::vector<std::shared_ptr<PVApps>>> apps,
                                          std::optional<platform::Error> error, const std::string& kuid)>;
  using StatusResponse = std::function<void(bool done, std::optional<platform::Error> error, const std::string& kuid)>;

  static std::shared_ptr<PVDeviceAPIHandler> shared();

  // The account's state as the server keeps it for this phone. `migrationRequired` changes
  // nothing. Without a stored push token: an error and nothing sent. The sync is addressed by the
  // stored push token: while the account's record says the server knows the phone by another, the
  // update tells the server of the stored one first (updateDevice), and a failed update is the
  // sync's failure.
  void launchSync(const std::optional<std::string>& havingBaseURL, const std::string& kuid,
                  bool migrationRequired, Response response);
  // Registers this phone for a newly signed-in account, with an access token the caller holds,
  // under the sign-in's change.
  void registerCurrentDevice(Change& change, const std::string& usingToken, const std::string& baseURL,
                             PVNetworkManager::CompletionBlock response);
  // True when the account's device record no longer describes this phone.
  bool isUpdateRequired(const PVUser& user) const;
  // Sends this phone's current description, the stored push token among it, for the change's
  // account: addressed and signed with the push token the server knows the account's registration
  // by (the record's, else the stored one); once the server took it, the record knows the stored
  // one. While an update of the account runs, the call waits for its answer instead of sending again.
  void updateDeviceIfNeeded(Change& change, ErrorResponse response);
  // The same for the account `kuid`, under its ChangesUnderWay::deviceDescription change of the
  // app's screens.
  void updateDevice(const std::string& kuid, ErrorResponse response);
  // The update for every signed-in account whose record says the server knows this phone by
  // another push token than the stored one: a new push token reaches the server for each. `failed`
  // gets the first failure, once.
  void tellServerOfPushToken(std::function<void(const platform::Error& error)> failed);
  // A reply without its list completes with ReplyMember's error, never with an empty list.
  void getAllDevices(const std::string& kuid, DevicesResponse response);
  // The list is the same for every account; the change's account keeps it.
  void getAppsForLauncher(Change& change, AppsResponse response);
  void makePrimary(Change& change, const std::string& token, StatusResponse response);
  void deleteDevice(Change& change, const std::string& token, const std::optional<std::string>& primaryDeviceToken,
                    StatusResponse response);

 private:
  // This phone's description, gathered afresh; the same for every account.
  DeviceDetails getDeviceDetails() const;
  void sendLaunchSync(const std::optional<std::string>& havingBaseURL, const std::string& kuid,
                      Response response) const;

  // The callers waiting for the answer of an account's update. It ends with the update's
  // completion, also one dropped unanswered, so that the next update is sent afresh.
  struct UpdateUnderWay {
    std::vector<ErrorResponse> waiting;
  };
  std::map<std::string, std::weak_ptr<UpdateUnderWay>> updatesUnderWay_;
};

}  // namespace keyvant
