#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "KAnalytics/common/KAAnyValue.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Guarded.h"

namespace platform {
class DispatchQueue;
}

namespace kanalytics {

// The client of the analytics server: builds each request (URL, default query, headers, body),
// sends it and turns the answer into a success or a failure; uploads record batches and marks
// them while in flight; keeps the analytics host of each user's directory. Completions run on the
// request's own session queue, never the main one.
class KANetworking {
 public:
  static constexpr const char* kErrorDomain = "com.kanalytics.networkError";
  static constexpr std::int64_t kErrorCode = 69;

  using Success = std::function<void(const nlohmann::json& object)>;
  using Failure = std::function<void(const std::optional<platform::Error>& error)>;
  // A batch the server took, and no error.
  using BatchSuccess =
      std::function<void(const KAGlobalQueue::Records& batch, const std::optional<platform::Error>& error)>;

  static KANetworking& sharedManager();
  static platform::Error networkError();
  // What a failure carries for an answer that is not JSON, or nests deeper than outside JSON may.
  static platform::Error parseError();

  bool isReachable() const { return isReachableViaWifi_; }
  void setIsReachableViaWifi(bool value) { isReachableViaWifi_ = value; }
  // Whatever is asked about: whether the network can be reached.
  bool isApprovedForFlushing(int /*type*/) const { return isReachable(); }
  std::string apiToken() const { return apiToken_.get(); }
  void setApiToken(std::string token) { apiToken_.set(std::move(token)); }
  std::string userAgent() const { return userAgent_.get(); }
  void setUserAgent(std::string agent) { userAgent_.set(std::move(agent)); }
  // The delegate queue of each request's session; none, so that each session makes its own.
  std::shared_ptr<platform::DispatchQueue> operationQueue() const { return operationQueue_.get(); }
  void setOperationQueue(std::shared_ptr<platform::DispatchQueue> queue) {
    operationQueue_.set(std::move(queue));
  }
  // The data-centre label and the base domain last given to setBaseDomain.
  std::string dclPfx() const { return dclPfx_.get(); }
  void setDclPfx(std::string label) { dclPfx_.set(std::move(label)); }
  std::string dclBD() const { return dclBD_.get(); }
  void setDclBD(std::string baseDomain) { dclBD_.set(std::move(baseDomain)); }
  // Kept for the host; no request reads them.
  std::string is_pfx() const { return isPfx_.get(); }
  void setIs_pfx(std::string value) { isPfx_.set(std::move(value)); }
  std::string trackViewUrl() const { return trackViewUrl_.get(); }
  void setTrackViewUrl(std::string url) { trackViewUrl_.set(std::move(url)); }
  // The host's time-zone name, "PDT" for none or an empty one; no request reads it.
  void setTimeZone(const std::optional<std::string>& name);
  std::optional<std::string> timeZoneDefault() const { return timeZoneDefault_.get(); }
  // Nothing is kept for the session that a reset would clear.
  void reset() {}
  // Back to a fresh process's values.
  void resetToFreshProcess();

  // "mode=<the engine's debug mode>&identifier=<bundle identifier>".
  std::string setNewDefaultParams() const;
  std::string setNewUrlForType(const std::string& word, const std::string& query,
                               const std::optional<std::string>& userID) const;
  // The analytics host of a user (the current one when none is given), through its directory id.
  std::string getBaseUrlForUserID(const std::optional<std::string>& userID) const;

  // The data centre of a base domain: its last dot-separated label (all of it without a dot);
  // none when that label is empty.
  static std::optional<std::string> getDCFromBaseDomain(const std::string& baseDomain);
  // Records a user's base domain for the user's directory id, before a log-in, a sign-up or a
  // setting of the current user: the directory's analytics host is the domain's; a directory seen
  // for the first time in a data centre other than "com" has the device mapped to it on the server.
  void setBaseDomain(const std::string& baseDomain, std::int64_t directoryId);
  void setBaseUrl(const std::string& host, std::int64_t directoryId);
  std::string getBaseUrlForKey(std::int64_t directoryId) const;

  // One request of an API type: success with the parsed answer of an HTTP 200, else failure.
  void POSTWith(int type, const std::optional<std::string>& rawBody,
                const std::optional<std::string>& parameters, const std::optional<std::string>& userID,
                Success success, Failure failure) const;
  // The older plain request: the body to a path on the current user's analytics host, without the
  // analytics headers or query; its answer is read as POSTWith reads one. The parameters are unused.
  void POST(const std::string& path, const std::optional<std::string>& rawBody,
            const std::optional<std::string>& parameters, Success success, Failure failure) const;
  // Sends a JSON object or array with the device and user ids; success only for "status" 2000.
  void sendData(const nlohmann::json& value, int type, Success success, Failure failure) const;
  // Uploads the unsent records of a live queue in batches; delivered ones leave the queue (then
  // `success` hears of the batch), failed ones are unmarked for the next flush and `failure` is not
  // called.
  void flush(int type, const KAGlobalQueue::Records& records,
             const platform::PropertyValue::Dictionary& deviceInfo, BatchSuccess success = nullptr,
             Failure failure = nullptr) const;
  // The upload body of one batch: the records' JSON under the type's key, with the device
  // information while the device has no id.
  static nlohmann::json batchBody(int type, const KAGlobalQueue::Records& batch,
                                  const nlohmann::json& deviceInfo);
  // A simulated upload that sends nothing: the eligible records are marked in flight, and two
  // seconds later, on the main queue, unmarked again and `failure` called without an error.
  void flushWithoutBatch(int type, const KAGlobalQueue::Records& records,
                         const platform::PropertyValue::Dictionary& deviceInfo, BatchSuccess success,
                         Failure failure) const;
  // Two seconds later, on the main queue: `success` for YES, `failure` for NO.
  static void MockForSuccess(bool succeed, std::function<void()> success, std::function<void()> failure);
  // Moves the records of archived payloads to the end of the type's live queue; YES when there
  // were any.
  bool flushHistoricData(int type, const KAGlobalQueue::Payloads& payloads) const;

  // Every entry as "key=value&", in the dictionary's order.
  static std::string formattedParamString(const KAAnyValue::Dictionary& parameters);

  // "status" 2000, as a number or a text.
  static bool isSuccessStatus(const nlohmann::json& object);

 private:
  std::atomic<bool> isReachableViaWifi_{true};
  platform::Guarded<std::string> apiToken_;
  platform::Guarded<std::string> userAgent_;
  platform::Guarded<std::shared_ptr<platform::DispatchQueue>> operationQueue_;
  platform::Guarded<std::string> dclPfx_;
  platform::Guarded<std::string> dclBD_;
  platform::Guarded<std::string> isPfx_;
  platform::Guarded<std::string> trackViewUrl_;
  platform::Guarded<std::optional<std::string>> timeZoneDefault_;
};

}  // namespace kanalytics
