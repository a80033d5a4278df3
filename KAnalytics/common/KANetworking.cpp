#include "KAnalytics/common/KANetworking.h"

#include <nlohmann/json.hpp>

#include "KAnalytics/Logger/KLogExtension.h"
#include "KAnalytics/common/KAAESCrypto.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KANetworkUtils.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KASystemInfo.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"

namespace kanalytics {
namespace {

constexpr int kApiConfigurationType = 1358;
constexpr int kUpdateInformationType = 1348;
constexpr int kUpdateStatisticsType = 1349;

// When an API type sends the device's "uuid" header.
enum class AnalyticsUuidHeader { always, withoutDeviceId, never };

AnalyticsUuidHeader uuidHeaderOf(int type) {
  switch (type) {
    case 1351:
    case 1352:
    case 1356:
    case 1357:
    case 1358:
    case 1359:
      return AnalyticsUuidHeader::always;
    case 1350:
      return AnalyticsUuidHeader::never;
    default:
      return AnalyticsUuidHeader::withoutDeviceId;
  }
}

bool isRecordRuleType(int type) { return KANetworkUtils::keyNameForType(type).has_value() || type == 1355; }

void replaceEveryOccurrence(std::string& text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

void setAnalyticsHeaders(platform::net::URLRequest& request, int type) {
  const auto& identity = KAPIIManager::sharedManager();
  const bool withoutDeviceId = identity.regDeviceId() == 0;
  const auto uuidRule = uuidHeaderOf(type);
  if (uuidRule == AnalyticsUuidHeader::always ||
      (uuidRule == AnalyticsUuidHeader::withoutDeviceId && withoutDeviceId)) {
    request.setValue(KASystemInfo::getUUID(), "uuid");
  }
  const bool mam = type == 1341 ||
                   (isRecordRuleType(type) && identity.shouldSendPersonalizedData() && identity.kauid() == 0);
  // The server decrypts it; the user's id never travels in the clear.
  if (mam) request.setValue(KAAESCrypto::sharedManager().getBase64StringFor(identity.getMamForRequest()), "mam");
}

}  // namespace

KANetworking& KANetworking::sharedManager() {
  static KANetworking manager;
  return manager;
}

platform::Error KANetworking::networkError() { return platform::Error(kErrorDomain, kErrorCode); }

void KANetworking::reset() {
  setIsReachableViaWifi(true);
  setApiToken("");
  setUserAgent("");
}

std::string KANetworking::setNewDefaultParams() const {
  return "mode=" + std::to_string(KAFileManager::sharedInstance().debugMode()) +
         "&identifier=" + KASystemInfo::getBundleID();
}

std::string KANetworking::getBaseUrlForUserID(const std::optional<std::string>& userID) const {
  return KAPIIManager::sharedManager().getDCInfoForKey(userID.value_or(KAPIIManager::sharedManager().mam()));
}

std::string KANetworking::setNewUrlForType(const std::string& word, const std::string& query,
                                           const std::optional<std::string>& userID) const {
  return "https://" + getBaseUrlForUserID(userID) + "/api/kanalytic/v3/" + word + "?" + query;
}

bool KANetworking::isSuccessStatus(const nlohmann::json& object) {
  if (!object.is_object() || !object.contains("status")) return false;
  const auto& status = object["status"];
  if (status.is_number_integer()) return status.get<std::int64_t>() == 2000;
  return status.is_string() && status.get<std::string>() == "2000";
}

void KANetworking::POSTWith(int type, const std::optional<std::string>& rawBody,
                            const std::optional<std::string>& parameters,
                            const std::optional<std::string>& userID, Success success,
                            Failure failure) const {
  const auto word = KANetworkUtils::convertURLEnumToString(type);
  if (!word) return failure(networkError());
  std::string query;
  if (type != kApiConfigurationType) {
    query = setNewDefaultParams();
    if (parameters) query += "&" + *parameters;
  }
  auto url = setNewUrlForType(*word, query, userID);
  if (type == kApiConfigurationType) {
    replaceEveryOccurrence(url, "/v3", "");
    if (url.ends_with("?")) url.pop_back();
  }
  if (type == kUpdateInformationType || type == kUpdateStatisticsType)
    replaceEveryOccurrence(url, "/v3", "/v4");

  platform::net::URLRequest request(url);
  setAnalyticsHeaders(request, type);
  request.setHTTPMethod("POST");
  if (const auto token = apiToken(); !token.empty()) request.setValue(token, "kak");
  request.setValue("application/json", "Content-Type");
  request.setValue(std::to_string(rawBody ? rawBody->size() : 0), "Content-Length");
  if (const auto agent = userAgent(); !agent.empty()) request.setValue(agent, "User-Agent");
  if (rawBody) request.setHTTPBody(platform::dataFromString(*rawBody));
  // The address only: the headers carry the API key and the user.
  KLogExtensionInternal(__FILE__, __LINE__, __func__, "debug", "Request made -> POST " + url);

  const auto session = platform::net::URLSession::sessionWithConfiguration({});
  session
      ->dataTask(
          request,
          [success = std::move(success), failure = std::move(failure)](auto data, auto response, auto error) {
            if (error || !response) return failure(error.value_or(networkError()));
            const auto object =
                nlohmann::json::parse(data ? platform::stringFromData(*data) : "", nullptr, false);
            if (object.is_discarded()) return failure(networkError());
            if (response->statusCode() != 200) return failure(std::nullopt);
            success(object);
          })
      ->resume();
  session->finishTasksAndInvalidate();
}

void KANetworking::sendData(const nlohmann::json& value, int type, Success success, Failure failure) const {
  if (!value.is_object() && !value.is_array()) return;
  const auto& identity = KAPIIManager::sharedManager();
  std::string parameters;
  if (identity.regDeviceId() >= 1) parameters = "deviceid=" + std::to_string(identity.regDeviceId()) + "&";
  if (identity.shouldSendPersonalizedData() && identity.kauid() >= 1) {
    parameters += "userid=" + std::to_string(identity.kauid());
  }
  std::string body;
  try {
    body = value.dump();
  } catch (const nlohmann::json::exception&) {
    return failure(networkError());
  }
  POSTWith(
      type, body, parameters, std::nullopt,
      [success = std::move(success), failure](const nlohmann::json& object) {
        if (isSuccessStatus(object)) return success(object);
        failure(networkError());
      },
      failure);
}

void KANetworking::flush(int type, const KAGlobalQueue::Records& records,
                         const platform::PropertyValue::Dictionary& deviceInfo) const {
  const auto key = KANetworkUtils::keyNameForType(type);
  if (!key) return;
  KAGlobalQueue::Records eligible;
  for (const auto& record : records) {
    if (!record->isSyncing() && (type != kKASessions || record->endTime() != 0)) eligible.push_back(record);
  }
  const auto deviceInfoJson = platform::PropertyValue(deviceInfo).toJson().value_or(nlohmann::json::object());
  // The answer goes to the queue the records came from.
  const auto queue = KAGlobalQueue::sharedQueue();
  for (const auto& batch : KANetworkUtils::splitArrayToBatches(eligible, KANetworkUtils::kBatchSize)) {
    KANetworkUtils::setSyncStatusForArray(batch, true);
    const auto body = batchBody(type, batch, deviceInfoJson);
    sendData(
        body, type,
        [queue, batch, type](const nlohmann::json&) { queue->removeObjectFromQueue(batch, type); },
        [batch](const std::optional<platform::Error>&) {
          KANetworkUtils::setSyncStatusForArray(batch, false);
        });
  }
}

nlohmann::json KANetworking::batchBody(int type, const KAGlobalQueue::Records& batch,
                                       const nlohmann::json& deviceInfo) {
  nlohmann::json array = nlohmann::json::array();
  for (const auto& record : batch) array.push_back(record->jsonify());
  nlohmann::json body = {{KANetworkUtils::keyNameForType(type).value_or(""), std::move(array)}};
  if (KAPIIManager::sharedManager().regDeviceId() < 1) body["deviceinfo"] = deviceInfo;
  return body;
}

bool KANetworking::flushHistoricData(int type, const KAGlobalQueue::Payloads& payloads) const {
  KAGlobalQueue::Records records;
  for (const auto& group : KANetworkUtils::groupBasedOnDeviceInfo(payloads)) {
    for (const auto& payload : group) {
      records.insert(records.end(), payload->payloadObjectsArray().begin(),
                     payload->payloadObjectsArray().end());
    }
  }
  if (records.empty()) return false;
  KAGlobalQueue::sharedQueue()->appendToQueue(records, type);
  return true;
}

}  // namespace kanalytics
