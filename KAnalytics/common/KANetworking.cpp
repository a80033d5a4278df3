/*
 * Turns queued records into uploads and reads the server's answers. A flush filters the records,
 * cuts them into batches, marks each batch as in flight and hands its body to sendData, which adds
 * the ids and passes it to POSTWith for address and headers; sendAndRead then does the transfer.
 * The result travels back through the wrapped callbacks, which either take the batch off the
 * shared queue or clear its marks so that a later flush can pick it up. Identity and the host of
 * each directory live in KAPIIManager, so a base domain has to be set before requests can reach
 * that directory's host.
 */
#include "KAnalytics/common/KANetworking.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "KAnalytics/Logger/KLogExtension.h"
#include "KAnalytics/common/KAAESCrypto.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KANetworkUtils.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KASystemInfo.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/TextMatching.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "platform/net/URLSessionTask.h"

namespace kanalytics {
namespace {

// This type goes to an address without version segment or query; the next two use "/v4" where the
// others use "/v3". POSTWith makes these changes.
constexpr int kApiConfigurationType = 1358;
constexpr int kUpdateInformationType = 1348;
constexpr int kUpdateStatisticsType = 1349;
constexpr const char* kDefaultTimeZone = "PDT";
constexpr const char* kParseErrorDomain = "NSCocoaErrorDomain";
constexpr std::int64_t kParseErrorCode = 3840;
constexpr auto kSimulatedAnswerDelay = std::chrono::seconds(2);

// When an API type sends the device's "uuid" header.
enum class AnalyticsUuidHeader { always, withoutDeviceId, never };

// A type not listed here falls under the default rule: it sends the "uuid" header only while the
// device id is still 0, so a new type gets that behaviour unless it is added above.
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

// Type 1355 follows the record rule for the "mam" header whether or not it has a batch key.
bool isRecordRuleType(int type) { return KANetworkUtils::keyNameForType(type).has_value() || type == 1355; }

// The search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, because an empty text is found at every position and
// the loop would not end.
void replaceEveryOccurrence(std::string& text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

void setAnalyticsHeaders(platform::net::URLRequest& request, int type) {
  const auto& identity = KAPIIManager::getInstance();
  const bool withoutDeviceId = identity.regDeviceId() == 0;
  const auto uuidRule = uuidHeaderOf(type);
  if (uuidRule == AnalyticsUuidHeader::always ||
      (uuidRule == AnalyticsUuidHeader::withoutDeviceId && withoutDeviceId)) {
    request.setValue(KASystemInfo::getUUID(), "uuid");
  }
  // Type 1341 sends the header unconditionally. Record types send it only while personalized data
  // is allowed and the numeric user id is still 0; once that id is 1 or more, sendData puts it in
  // the query as "userid" instead.
  const bool mam = type == 1341 ||
                   (isRecordRuleType(type) && identity.shouldSendPersonalizedData() && identity.kauid() == 0);
  // The server decrypts it; the user's id never travels in the clear.
  if (mam)
    request.setValue(KAAESCrypto::sharedManager().getBase64StringFor(identity.getMamForRequest()), "mam");
}

// The headers every request with a body has: its type and length, and the host's user agent.
void setBodyHeaders(platform::net::URLRequest& request, const std::optional<std::string>& rawBody,
                    const std::string& userAgent) {
  request.setHTTPMethod("POST");
  request.setValue("application/json", "Content-Type");
  // The length is the body's size in bytes, not characters, and "0" when there is no body.
  request.setValue(std::to_string(rawBody ? rawBody->size() : 0), "Content-Length");
  if (!userAgent.empty()) request.setValue(userAgent, "User-Agent");
  if (rawBody) request.setHTTPBody(platform::dataFromString(*rawBody));
}

// Sends the request on a session of its own and reads its answer: a transport error fails with
// that error, a body that does not read as bounded JSON with the parse error, an HTTP status other
// than 200 without one.
void sendAndRead(const platform::net::URLRequest& request,
                 std::shared_ptr<platform::DispatchQueue> delegateQueue, KANetworking::Success success,
                 KANetworking::Failure failure) {
  // Both completions are called without a check for emptiness, so callers must pass callable ones;
  // sendData wraps its optional `success` for this reason.
  const auto session =
      platform::net::URLSession::sessionWithConfiguration({}, nullptr, std::move(delegateQueue));
  const auto task = session->dataTask(
      request, [success = std::move(success), failure = std::move(failure)](auto data, auto response, auto error) {
        // The order of these checks decides what the caller hears. The body is parsed before the
        // status is looked at, so a 500 with an HTML page fails with the parse error, while a 500
        // with a JSON body fails without an error. No response and no error counts as the network
        // error.
        if (error || !response) return failure(error.value_or(KANetworking::networkError()));
        const auto object = platform::BoundedJSON::parse(data.value_or(platform::Data{}));
        if (object.is_discarded()) return failure(KANetworking::parseError());
        if (response->statusCode() != 200) return failure(std::nullopt);
        success(object);
      });
  // Analytics never goes before what the user waits for.
  task->setPriority(platform::net::URLSessionTask::kLowPriority);
  task->resume();
  // Comes after resume, so that the started task runs to its end and the session is then let go.
  session->finishTasksAndInvalidate();
}

// The records a flush may send: not in flight, and for sessions only ended ones.
KAGlobalQueue::Records eligibleRecords(int type, const KAGlobalQueue::Records& records) {
  // Keeps the order of the input. Skipping records already in flight stops two overlapping flushes
  // from sending the same one twice; a session whose end time is 0 is still open and waits.
  KAGlobalQueue::Records eligible;
  for (const auto& record : records) {
    if (!record->isSyncing() && (type != kKASessions || record->endTime() != 0)) eligible.push_back(record);
  }
  return eligible;
}

// The C helper of the parameter text, kept under the name the SDK has always given it.
std::string ja_getFormattedParamString(const KAAnyValue::Dictionary& parameters) {
  // The last "&" stays: entries a=1 and b=2 give "a=1&b=2&", and an empty dictionary gives the
  // empty text.
  std::string text;
  for (const auto& [key, value] : parameters) {
    text += KANetworkUtils::descriptionOf(key) + "=" + KANetworkUtils::descriptionOf(value) + "&";
  }
  return text;
}

}  // namespace

KANetworking& KANetworking::sharedManager() {
  // Created on the first call; C++ guarantees that this happens once even when threads race for
  // it.
  static KANetworking manager;
  return manager;
}

platform::Error KANetworking::networkError() { return platform::Error(kErrorDomain, kErrorCode); }

platform::Error KANetworking::parseError() {
  return platform::Error::withDescription(
      kParseErrorDomain, kParseErrorCode,
      "The data couldn't be read because it isn't in the correct format.");
}

// Covers only the values this object holds; the hosts stored in KAPIIManager stay. The time zone
// returns to none, not to "PDT", which only setTimeZone fills in.
void KANetworking::resetToFreshProcess() {
  setIsReachableViaWifi(true);
  setApiToken("");
  setUserAgent("");
  setOperationQueue(nullptr);
  setDclPfx("");
  setDclBD("");
  setIs_pfx("");
  setTrackViewUrl("");
  timeZoneDefault_.set(std::nullopt);
}

void KANetworking::setTimeZone(const std::optional<std::string>& name) {
  timeZoneDefault_.set(name && !name->empty() ? *name : kDefaultTimeZone);
}

std::string KANetworking::setNewDefaultParams() const {
  return "mode=" + std::to_string(KAEngine::getInstance().debugMode()) +
         "&identifier=" + KASystemInfo::getBundleID();
}

// Goes from user to key, from key to directory id, and from the id to the host. A user missing
// from the table, or an entry that is not an integer, ends up with the host kept for directory 0.
std::string KANetworking::getBaseUrlForUserID(const std::optional<std::string>& userID) const {
  const auto& identity = KAPIIManager::getInstance();
  const auto info = identity.mamInfo();
  const auto found = info.find(identity.userKeyFor(userID.value_or(identity.mam())));
  const auto directoryId = found == info.end() ? std::nullopt : found->second.integerValue();
  return getBaseUrlForKey(directoryId.value_or(0));
}

// Builds the general form, with "/v3" and a "?" even before an empty query; POSTWith rewrites
// these parts for the types that differ.
std::string KANetworking::setNewUrlForType(const std::string& word, const std::string& query,
                                           const std::optional<std::string>& userID) const {
  return "https://" + getBaseUrlForUserID(userID) + "/api/kanalytic/v3/" + word + "?" + query;
}

// "one.two.eu" gives "eu", "local" gives "local", and "one." gives none because nothing follows
// its dot.
std::optional<std::string> KANetworking::getDCFromBaseDomain(const std::string& baseDomain) {
  const auto dot = baseDomain.rfind('.');
  auto label = dot == std::string::npos ? baseDomain : baseDomain.substr(dot + 1);
  if (label.empty()) return std::nullopt;
  return label;
}

// The look-up of a stored host must stay ahead of setBaseUrl, which records one under the same
// directory id; in the other order a new directory would already look known and the device would
// not be mapped. A domain without a label clears the prefix and skips the mapping, but its host is
// still recorded.
void KANetworking::setBaseDomain(const std::string& baseDomain, std::int64_t directoryId) {
  setDclBD(baseDomain);
  setDclPfx(getDCFromBaseDomain(baseDomain).value_or(""));
  const auto label = dclPfx();
  auto& identity = KAPIIManager::getInstance();
  // The server learns each directory's data centre once, when its host is first known.
  if (!label.empty() && label != KAPIIManager::kDefaultDc &&
      !identity.storedDCInfoForKey(std::to_string(directoryId))) {
    identity.mapDCFordevice(platform::TextMatching::uppercased(label), nullptr);
  }
  setBaseUrl(KAEngine::analyticsHostOf(baseDomain), directoryId);
}

void KANetworking::setBaseUrl(const std::string& host, std::int64_t directoryId) {
  KAPIIManager::getInstance().setDCInfoForKey(std::to_string(directoryId), host);
}

std::string KANetworking::getBaseUrlForKey(std::int64_t directoryId) const {
  return KAPIIManager::getInstance().getDCInfoForKey(std::to_string(directoryId));
}

bool KANetworking::isSuccessStatus(const nlohmann::json& object) {
  // The key is checked first because reading a missing key from a constant JSON object is
  // undefined in nlohmann::json.
  if (!object.is_object() || !object.contains("status")) return false;
  const auto& status = object["status"];
  // Only an integer counts as a number here: 2000 passes, 2000.0 does not.
  if (status.is_number_integer()) return status.get<std::int64_t>() == 2000;
  return status.is_string() && status.get<std::string>() == "2000";
}

void KANetworking::POSTWith(int type, const std::optional<std::string>& rawBody,
                            const std::optional<std::string>& parameters,
                            const std::optional<std::string>& userID, Success success,
                            Failure failure) const {
  const auto word = KANetworkUtils::convertURLEnumToString(type);
  // An unknown type fails at once on the caller's thread, before any request exists.
  if (!word) return failure(networkError());
  std::string query;
  // The configuration type drops the caller's parameters along with the default ones. Its address
  // then ends in "?", which is cut off below together with the version.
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
  // An empty token means none was set, and the header is then left out rather than sent empty.
  if (const auto token = apiToken(); !token.empty()) request.setValue(token, "kak");
  setBodyHeaders(request, rawBody, userAgent());
  // The address only: the headers carry the API key and the user.
  KLogExtensionInternal(__FILE__, __LINE__, __func__, "debug", "Request made -> POST " + url);
  sendAndRead(request, operationQueue(), std::move(success), std::move(failure));
}

void KANetworking::POST(const std::string& path, const std::optional<std::string>& rawBody,
                        const std::optional<std::string>& /*parameters*/, Success success,
                        Failure failure) const {
  // Lets callers write the path with or without its leading slash.
  const auto separator = path.starts_with("/") ? "" : "/";
  platform::net::URLRequest request("https://" + getBaseUrlForUserID(std::nullopt) + separator + path);
  setBodyHeaders(request, rawBody, userAgent());
  sendAndRead(request, operationQueue(), std::move(success), std::move(failure));
}

void KANetworking::sendData(const nlohmann::json& value, int type, Success success, Failure failure) const {
  // A bare number, text or null ends here, and neither completion is called.
  if (!value.is_object() && !value.is_array()) return;
  const auto& identity = KAPIIManager::getInstance();
  std::string parameters;
  // Device 7 and user 9 give "deviceid=7&userid=9". An id below 1 is one not yet assigned and is
  // left out, as is the user id while personalized data is not allowed.
  if (identity.regDeviceId() >= 1) parameters = "deviceid=" + std::to_string(identity.regDeviceId()) + "&";
  if (identity.shouldSendPersonalizedData() && identity.kauid() >= 1) {
    parameters += "userid=" + std::to_string(identity.kauid());
  }
  const auto body = KANetworkUtils::JSONSerializeObject(value);
  // Runs the failure before this method returns, so callers must have their state ready by then.
  if (!body) return failure(networkError());
  // An HTTP 200 is not enough: the answer's own "status" must be 2000 as well, otherwise the
  // caller gets the network error. `failure` is copied into the wrapper because the transport path
  // needs it too.
  POSTWith(
      type, body, parameters, std::nullopt,
      [success = std::move(success), failure](const nlohmann::json& object) {
        if (!success) return;
        if (isSuccessStatus(object)) return success(object);
        failure(networkError());
      },
      failure);
}

void KANetworking::flush(int type, const KAGlobalQueue::Records& records,
                         const platform::PropertyValue::Dictionary& deviceInfo, BatchSuccess success,
                         Failure /*failure*/) const {
  const auto key = KANetworkUtils::keyNameForType(type);
  // A type without a batch key is turned away before a record is marked.
  if (!key) return;
  const auto deviceInfoJson = platform::PropertyValue(deviceInfo).toJson().value_or(nlohmann::json::object());
  // The answer goes to the queue the records came from.
  const auto queue = KAGlobalQueue::sharedQueue();
  // With batches of 50, 120 eligible records go out as 50, 50 and 20. Of 600, the first 500 are
  // sent and 100 stay unmarked for a later flush.
  for (const auto& batch :
       KANetworkUtils::splitArrayToBatches(eligibleRecords(type, records), KANetworkUtils::kBatchSize)) {
    // Must come before sendData: a body that cannot be written fails inside that call, and marking
    // afterwards would leave the batch in flight with nothing to unmark it.
    KANetworkUtils::setSyncStatusForArray(batch, true);
    const auto body = batchBody(type, batch, deviceInfoJson);
    sendData(
        body, type,
        [queue, batch, type, success](const nlohmann::json&) {
          // The batch leaves the queue before the caller is told, so a flush started from that
          // callback does not meet it again.
          queue->removeObjectFromQueue(batch, type);
          if (success) success(batch, std::nullopt);
        },
        [batch](const std::optional<platform::Error>&) {
          KANetworkUtils::setSyncStatusForArray(batch, false);
        });
  }
}

// For key "k" and two records the body is {"k": [first, second]}, plus "deviceinfo" while the
// device id is below 1. Once the server has given an id, the "deviceid" parameter of sendData
// identifies the device instead.
nlohmann::json KANetworking::batchBody(int type, const KAGlobalQueue::Records& batch,
                                       const nlohmann::json& deviceInfo) {
  nlohmann::json array = nlohmann::json::array();
  for (const auto& record : batch) array.push_back(record->jsonify());
  nlohmann::json body = {{KANetworkUtils::keyNameForType(type).value_or(""), std::move(array)}};
  if (KAPIIManager::getInstance().regDeviceId() < 1) body["deviceinfo"] = deviceInfo;
  return body;
}

void KANetworking::flushWithoutBatch(int type, const KAGlobalQueue::Records& records,
                                     const platform::PropertyValue::Dictionary& /*deviceInfo*/,
                                     BatchSuccess success, Failure failure) const {
  const auto eligible = eligibleRecords(type, records);
  KANetworkUtils::setSyncStatusForArray(eligible, true);
  // The fixed `false` selects the failure callback. Until it runs the records stay marked, and a
  // flush passes them over.
  MockForSuccess(
      false,
      [success] {
        if (success) success({}, std::nullopt);
      },
      [eligible, failure] {
        KANetworkUtils::setSyncStatusForArray(eligible, false);
        if (failure) failure(std::nullopt);
      });
}

void KANetworking::MockForSuccess(bool succeed, std::function<void()> success,
                                  std::function<void()> failure) {
  platform::DispatchQueue::main()->asyncAfter(
      kSimulatedAnswerDelay, [succeed, success = std::move(success), failure = std::move(failure)] {
        // Just the chosen callback runs, and an empty one is ignored.
        const auto& answer = succeed ? success : failure;
        if (answer) answer();
      });
}

// Sends nothing itself; the records wait in the live queue for a flush. Grouping can change their
// order: for payloads A, B, C where A and C share device information, the records are appended as
// A, C, B.
bool KANetworking::flushHistoricData(int type, const KAGlobalQueue::Payloads& payloads) const {
  KAGlobalQueue::Records records;
  for (const auto& group : KANetworkUtils::groupBasedOnDeviceInfo(payloads)) {
    for (const auto& payload : group) {
      records.insert(records.end(), payload->payloadObjectsArray().begin(),
                     payload->payloadObjectsArray().end());
    }
  }
  // Without records the queue is left untouched and the caller learns that nothing was moved.
  if (records.empty()) return false;
  KAGlobalQueue::sharedQueue()->appendToQueue(records, type);
  return true;
}

std::string KANetworking::formattedParamString(const KAAnyValue::Dictionary& parameters) {
  return ja_getFormattedParamString(parameters);
}

}  // namespace kanalytics
