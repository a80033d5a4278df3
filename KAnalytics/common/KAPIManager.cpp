/*
 * Builds the query and JSON body of an operation, posts them through KANetworking and reduces the
 * answer to an id, a flag or a JSON object. Device id, user id and consent are read from
 * KAPIIManager when a method is called and nothing is kept here, so a call made after a user
 * switch speaks for the new user. Calls that expect an id share sendForId, configuration fetches
 * share sendForObject, and the app update calls share sendUpdateOperation, which passes the raw
 * answer on. An id of 0 means failure to the callers.
 */
#include "KAnalytics/common/KAPIManager.h"

#include <nlohmann/json.hpp>

#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KADecimalText.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KANetworkUtils.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KASession.h"
#include "KAnalytics/common/KASystemInfo.h"
#include "KAnalytics/common/KASystemProperties.h"
#include "KAnalytics/common/KAnalyticsUIApplication.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONText.h"
#include "platform/ui/ViewController.h"

namespace kanalytics {
namespace {

// Operation types for the first argument of POSTWith. The app update calls have none here, since
// their callers supply the type.
constexpr int kRegisterUser = 1341;
constexpr int kUnregisterUser = 1350;
constexpr int kRegisterDevice = 1351;
constexpr int kUpdateDevice = 1352;
constexpr int kOptStatus = 1353;
constexpr int kTrackOff = 1354;
constexpr int kRateUsAction = 1355;
constexpr int kMapDataCentre = 1356;
constexpr int kRuleBook = 1357;
constexpr int kApiConfiguration = 1358;
constexpr int kRemoteConfiguration = 1359;
constexpr const char* kNoScreenName = "ScreenName Not Found";

// Built afresh for each request. An absent result stops registerDevice and sendUpdateOperation;
// the other senders pass it on, and the request then has no body.
std::optional<std::string> deviceInfoBody() {
  return KANetworkUtils::JSONSerializeObject(
      KAAnyValue::fromPropertyValue(platform::PropertyValue(KASystemProperties::deviceInfo())));
}

// The trailing "&" lets callers append further fields directly: id 42 gives "deviceid=42&", and an
// unregistered device gives empty text, so the query then starts with the next field.
std::string deviceIdPrefix() {
  const auto deviceId = KAPIIManager::getInstance().regDeviceId();
  return deviceId >= 1 ? "deviceid=" + std::to_string(deviceId) + "&" : "";
}

// A missing completion drops the answer.
KANetworking::Success idAnswer(KAPIManager::IdCompletion completion) {
  // The completion is captured by value because the answer arrives after the calling method has
  // returned.
  return [completion](const nlohmann::json& object) {
    if (completion) completion(KAPIManager::parseData(object));
  };
}

// A transport failure becomes 0, the same value parseData gives for a refused answer, so the
// receiver cannot tell the two apart.
KANetworking::Failure idFailure(KAPIManager::IdCompletion completion) {
  return [completion](const auto&) {
    if (completion) completion(0);
  };
}

// The user id chooses whose host is addressed and is not added to the query. Without one the
// request goes to the current user's host.
void sendForId(int type, const std::optional<std::string>& body, const std::optional<std::string>& parameters,
               const std::optional<std::string>& userID, const KAPIManager::IdCompletion& completion) {
  KANetworking::sharedManager().POSTWith(type, body, parameters, userID, idAnswer(completion),
                                         idFailure(completion));
}

// The whole answer, or one member of it, for "status" 2000; nil otherwise.
void sendForObject(int type, const std::optional<std::string>& parameters,
                   const std::optional<std::string>& member, KAPIManager::ObjectCompletion completion) {
  KANetworking::sharedManager().POSTWith(
      type, deviceInfoBody(), parameters, std::nullopt,
      [completion, member](const nlohmann::json& object) {
        // The status is tested before the member, so a refused answer that still carries the
        // member yields nothing. The completion is called untested on each path and must therefore
        // be set.
        if (!KANetworking::isSuccessStatus(object)) return completion(std::nullopt);
        if (!member) return completion(object);
        // With the member "result", an accepted answer {"status":2000,"result":{"a":1}} yields
        // {"a":1}; an accepted answer lacking it yields nothing, just like a failure.
        completion(object.contains(*member) ? std::optional<nlohmann::json>(object[*member]) : std::nullopt);
      },
      [completion](const auto&) { completion(std::nullopt); });
}

// Shared by first registration and update, which differ in the operation type alone. The
// completion must be set: when the device information cannot be serialized it gets 0 at once, on
// the calling thread, and nothing is sent.
void registerDevice(int type, const KAPIManager::IdCompletion& completion) {
  const auto body = deviceInfoBody();
  if (!body) return completion(0);
  sendForId(type, body, std::nullopt, std::nullopt, completion);
}

// The success handler gets the answer without a status check, so judging it is left to the caller.
// Without a body the failure handler runs before this function returns, so callers must not hold a
// lock that the handler needs.
void sendUpdateOperation(int type, const std::string& parameters, KANetworking::Success success,
                         KANetworking::Failure failure) {
  const auto body = deviceInfoBody();
  if (!body) return failure(KANetworking::networkError());
  KANetworking::sharedManager().POSTWith(type, body, parameters, std::nullopt, std::move(success),
                                         std::move(failure));
}

}  // namespace

KAPIManager& KAPIManager::sharedManager() {
  // Constructed on first use, which the language makes thread-safe. The class has no fields, so
  // forgetProcessState needs no step for it.
  static KAPIManager manager;
  return manager;
}

// Accepts the id as an integer or as decimal text: "data":123 and "data":"123" both give 123. A
// fraction, null, object or unreadable text gives 0, which callers treat as no id.
std::int64_t KAPIManager::parseData(const nlohmann::json& object) {
  if (!KANetworking::isSuccessStatus(object) || !object.contains("data")) return 0;
  const auto& data = object["data"];
  if (data.is_number_integer()) return data.get<std::int64_t>();
  if (data.is_string()) return KADecimalText::parse(data.get<std::string>()).value_or(0);
  return 0;
}

void KAPIManager::registerDeviceSuccess(IdCompletion completion) const {
  registerDevice(kRegisterDevice, completion);
}

void KAPIManager::updateDeviceInfoSuccess(IdCompletion completion) const {
  registerDevice(kUpdateDevice, completion);
}

void KAPIManager::registerUserSuccess(IdCompletion completion) const {
  const auto& identity = KAPIIManager::getInstance();
  if (!identity.shouldCollectData()) return;
  // Read once so that query and body agree on whether the device is registered. Id 42 sends
  // "deviceid=42" without a body; id 0 sends the device information without a query, so the server
  // always learns which device is meant.
  const auto deviceId = identity.regDeviceId();
  const auto parameters =
      deviceId >= 1 ? std::optional<std::string>("deviceid=" + std::to_string(deviceId)) : std::nullopt;
  const auto body = deviceId >= 1 ? std::nullopt : deviceInfoBody();
  KANetworking::sharedManager().POSTWith(kRegisterUser, body, parameters, std::nullopt, idAnswer(completion),
                                         [](const auto&) {});
}

// The id comes from the caller and not from KAPIIManager, so a user who is no longer current can
// still be unregistered. Without consent the method returns without calling the completion, so
// nothing should wait on it.
void KAPIManager::unregisterUserWithKauid(std::int64_t kauid, const std::optional<std::string>& userID,
                                          FlagCompletion completion) const {
  if (!KAPIIManager::getInstance().shouldCollectData()) return;
  const auto parameters = "deviceid=" + std::to_string(KAPIIManager::getInstance().regDeviceId()) +
                          "&userid=" + std::to_string(kauid);
  KANetworking::sharedManager().POSTWith(
      kUnregisterUser, std::nullopt, parameters, userID,
      [completion](const nlohmann::json& object) {
        if (completion) completion(KANetworking::isSuccessStatus(object));
      },
      [completion](const auto&) {
        if (completion) completion(false);
      });
}

// Collection consent is not consulted, so an opt-out can still be reported once collection has
// stopped. With nobody logged in there is no one to report on, and the completion gets 0 at once.
void KAPIManager::updateOptingStatus(bool optIn, IdCompletion completion) const {
  const auto& identity = KAPIIManager::getInstance();
  if (identity.mam().empty()) {
    if (completion) completion(0);
    return;
  }
  if (identity.kauid() <= 0) return;
  // Device 42 and user 7 opting in give "deviceid=42&userid=7&optstatus=true" and no body. An
  // unregistered device gives "userid=7&optstatus=true" with the device information as body.
  const bool registered = identity.regDeviceId() >= 1;
  const auto parameters = deviceIdPrefix() + "userid=" + std::to_string(identity.kauid()) +
                          "&optstatus=" + (optIn ? "true" : "false");
  sendForId(kOptStatus, registered ? std::nullopt : deviceInfoBody(), parameters, std::nullopt, completion);
}

void KAPIManager::updateTrackingStatus(bool /*status*/, IdCompletion completion) const {
  const auto deviceId = KAPIIManager::getInstance().regDeviceId();
  if (deviceId < 1) return;
  sendForId(kTrackOff, std::nullopt, "deviceid=" + std::to_string(deviceId), std::nullopt, completion);
}

// Sent for the default user, so the choice of host does not depend on who is logged in. The label
// enters the query unchanged and must already be in the server's form.
void KAPIManager::mapDCFordevice(const std::string& label, IdCompletion completion) const {
  sendForId(kMapDataCentre, deviceInfoBody(), "dc=" + label, std::string(KAPIIManager::kDefaultUser),
            completion);
}

void KAPIManager::updateRateUsAction(std::int64_t action, std::int64_t /*type*/, std::int64_t source,
                                     std::int64_t impression, const std::optional<std::string>& criteriaId,
                                     IdCompletion completion) const {
  const auto& identity = KAPIIManager::getInstance();
  if (!identity.shouldCollectData()) return;
  std::string screenName = kNoScreenName;
  // View controllers belong to the main thread, so the name is read there. The call waits because
  // the body below needs the result; with no screen on top the placeholder name stays.
  platform::DispatchQueue::main()->sync([&screenName] {
    if (const auto top = KAnalyticsUIApplication::getTopMostController()) screenName = top->className();
  });
  const auto session = KAGlobalQueue::sharedQueue()->currentSession();
  // The ordered type keeps the fields in the order written here. Without a current session the
  // start time is 0 and the network state "N/A", so the fields are present either way.
  nlohmann::ordered_json sessionInfo = {
      {"screenname", screenName},
      {"sessionstarttime", session ? session->startTime() : 0},
      {"edge", "N/A"},
      {"wifistatus", session ? session->internetStatus() : "N/A"},
      {"orientation", KASystemProperties::phoneOrientation()},
      {"batterystatus", 0},
  };
  // Device information that cannot be converted becomes an empty object, which keeps "deviceinfo"
  // in the body.
  nlohmann::ordered_json body = {{"sessioninfo", sessionInfo},
                                 {"deviceinfo", platform::PropertyValue(KASystemProperties::deviceInfoV2())
                                                    .toJson()
                                                    .value_or(nlohmann::json::object())}};
  std::string parameters = deviceIdPrefix();
  // The user id goes along when the user shares personal data and has a server id; otherwise the
  // action is tied to the device at most.
  if (identity.shouldSendPersonalizedData() && identity.kauid() >= 1) {
    parameters += "userid=" + std::to_string(identity.kauid()) + "&";
  }
  if (criteriaId) parameters += "criteriaid=" + *criteriaId + "&";
  // The optional parts end in "&" and these fields are always present, so the query never ends in
  // a separator: "deviceid=42&criteriaid=9&action=1&source=2&impression=3".
  parameters += "action=" + std::to_string(action) + "&source=" + std::to_string(source) +
                "&impression=" + std::to_string(impression);
  sendForId(kRateUsAction, platform::JSONText::of(body), parameters, std::nullopt, completion);
}

void KAPIManager::syncRateUsCriteriasWithSuccess(ObjectCompletion completion) const {
  sendForObject(kRuleBook, deviceIdPrefix(), std::nullopt, std::move(completion));
}

void KAPIManager::syncApiCriteriasWithSuccess(ObjectCompletion completion) const {
  sendForObject(kApiConfiguration, deviceIdPrefix(), std::nullopt, std::move(completion));
}

void KAPIManager::syncRemoteConfigInfoWithSuccess(ObjectCompletion completion) const {
  // Unlike the two fetches above, this one hands over the "result" member and not the whole
  // answer.
  sendForObject(kRemoteConfiguration, deviceIdPrefix() + "os=" + KASystemInfo::getOSType(), "result", std::move(completion));
}

// Consent is not checked, so users who declined collection can still learn of updates. The app
// version accompanies a device id; an unregistered device sends its language alone, as in
// "languagecode=en".
void KAPIManager::getAppUpdateInfoWithUrlPath(int type, KANetworking::Success success,
                                              KANetworking::Failure failure) const {
  const auto deviceId = KAPIIManager::getInstance().regDeviceId();
  const auto sdkLanguage = KABundle::getInstance().lang();
  // A language set on the SDK wins over the system's; empty text means none was set.
  const auto language = sdkLanguage.empty() ? KASystemInfo::getSystemLanguage() : sdkLanguage;
  const auto parameters = deviceId >= 1 ? "deviceid=" + std::to_string(deviceId) +
                                              "&version=" + KASystemInfo::getAppVersion().value_or("N/A") +
                                              "&languagecode=" + language
                                        : "languagecode=" + language;
  sendUpdateOperation(type, parameters, std::move(success), std::move(failure));
}

void KAPIManager::setAppUpdateStatWithUrlPath(int type, const std::string& action,
                                              const std::string& updateId,
                                              const std::optional<std::string>& previousVersion,
                                              KANetworking::Success success,
                                              KANetworking::Failure failure) const {
  // Update statistics count as collected data. Without consent neither handler is called.
  if (!KAPIIManager::getInstance().shouldCollectData()) return;
  auto parameters = "updateId=" + updateId + "&action=" + action;
  if (const auto deviceId = KAPIIManager::getInstance().regDeviceId(); deviceId >= 1) {
    parameters += "&deviceid=" + std::to_string(deviceId);
  }
  if (previousVersion) parameters += "&previousversion=" + *previousVersion;
  sendUpdateOperation(type, parameters, std::move(success), std::move(failure));
}

}  // namespace kanalytics
