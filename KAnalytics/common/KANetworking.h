#pragma once

#include <atomic>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "KAnalytics/common/KAGlobalQueue.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Guarded.h"

namespace kanalytics {

// The client of the analytics server: builds each request (URL, default query, headers, body),
// sends it and turns the answer into a success or a failure; uploads record batches and marks
// them while in flight. Completions run on the request's own session queue, never the main one.
class KANetworking {
 public:
  static constexpr const char* kErrorDomain = "com.kanalytics.networkError";
  static constexpr std::int64_t kErrorCode = 69;

  using Success = std::function<void(const nlohmann::json& object)>;
  using Failure = std::function<void(const std::optional<platform::Error>& error)>;

  static KANetworking& sharedManager();
  static platform::Error networkError();

  bool isReachable() const { return isReachableViaWifi_; }
  void setIsReachableViaWifi(bool value) { isReachableViaWifi_ = value; }
  std::string apiToken() const { return apiToken_.get(); }
  void setApiToken(std::string token) { apiToken_.set(std::move(token)); }
  std::string userAgent() const { return userAgent_.get(); }
  void setUserAgent(std::string agent) { userAgent_.set(std::move(agent)); }
  // Back to a fresh process's values.
  void reset();

  // "mode=<debug mode>&identifier=<bundle identifier>".
  std::string setNewDefaultParams() const;
  std::string setNewUrlForType(const std::string& word, const std::string& query,
                               const std::optional<std::string>& userID) const;
  std::string getBaseUrlForUserID(const std::optional<std::string>& userID) const;

  // One request of an API type: success with the parsed answer of an HTTP 200, else failure.
  void POSTWith(int type, const std::optional<std::string>& rawBody,
                const std::optional<std::string>& parameters, const std::optional<std::string>& userID,
                Success success, Failure failure) const;
  // Sends a JSON object or array with the device and user ids; success only for "status" 2000.
  void sendData(const nlohmann::json& value, int type, Success success, Failure failure) const;
  // Uploads the unsent records of a live queue in batches; delivered ones leave the queue, failed
  // ones are unmarked for the next flush.
  void flush(int type, const KAGlobalQueue::Records& records,
             const platform::PropertyValue::Dictionary& deviceInfo) const;
  // The upload body of one batch: the records' JSON under the type's key, with the device
  // information while the device has no id.
  static nlohmann::json batchBody(int type, const KAGlobalQueue::Records& batch,
                                  const nlohmann::json& deviceInfo);
  // Moves the records of archived payloads to the end of the type's live queue; YES when there
  // were any.
  bool flushHistoricData(int type, const KAGlobalQueue::Payloads& payloads) const;

  // "status" 2000, as a number or a text.
  static bool isSuccessStatus(const nlohmann::json& object);

 private:
  std::atomic<bool> isReachableViaWifi_{true};
  platform::Guarded<std::string> apiToken_;
  platform::Guarded<std::string> userAgent_;
};

}  // namespace kanalytics
