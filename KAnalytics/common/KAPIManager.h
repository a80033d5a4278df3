#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "KAnalytics/common/KANetworking.h"

namespace kanalytics {

// One method per analytics server operation that is not a record upload; each gathers its query
// and body, sends them through the server client and reduces the answer for its caller.
// Completions run on the request's session queue.
class KAPIManager {
 public:
  using IdCompletion = std::function<void(std::int64_t id)>;
  using FlagCompletion = std::function<void(bool success)>;
  using ObjectCompletion = std::function<void(const std::optional<nlohmann::json>& object)>;

  static KAPIManager& sharedManager();

  void registerDeviceSuccess(IdCompletion completion) const;
  void updateDeviceInfoSuccess(IdCompletion completion) const;
  // Not called on a transport or HTTP failure; nothing is sent without consent.
  void registerUserSuccess(IdCompletion completion) const;
  // Unregisters the user of `kauid` at the host of `userID` (the current user's when absent).
  void unregisterUserWithKauid(std::int64_t kauid, const std::optional<std::string>& userID,
                               FlagCompletion completion) const;
  void updateOptingStatus(bool optIn, IdCompletion completion) const;
  // Tells the server tracking is off for this device; nothing without a device id.
  void updateTrackingStatus(bool status, IdCompletion completion) const;
  void mapDCFordevice(const std::string& label, IdCompletion completion) const;
  void updateRateUsAction(std::int64_t action, std::int64_t type, std::int64_t source,
                          std::int64_t impression, const std::optional<std::string>& criteriaId,
                          IdCompletion completion) const;
  void syncRateUsCriteriasWithSuccess(ObjectCompletion completion) const;
  void syncApiCriteriasWithSuccess(ObjectCompletion completion) const;
  void syncRemoteConfigInfoWithSuccess(ObjectCompletion completion) const;
  // Any answer object is a success.
  void getAppUpdateInfoWithUrlPath(int type, KANetworking::Success success,
                                   KANetworking::Failure failure) const;
  void setAppUpdateStatWithUrlPath(int type, const std::string& action, const std::string& updateId,
                                   const std::optional<std::string>& previousVersion,
                                   KANetworking::Success success, KANetworking::Failure failure) const;

  // The answer's "data" for "status" 2000, else 0.
  static std::int64_t parseData(const nlohmann::json& object);
};

}  // namespace kanalytics
