#pragma once

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "platform/foundation/DispatchQueue.h"
#include "search_client/Callout/CalloutAPI.h"
#include "search_client/Callout/CalloutRequestParams.h"
#include "search_client/Callout/CalloutResponse.h"
#include "search_client/Callout/KSCalloutAPI.h"

namespace searchkittest {

// A callout reply of the local search server: the status and a JSON body.
inline localkelo::Response calloutReply(int status, const nlohmann::json& body = nlohmann::json::object()) {
  localkelo::Response response;
  response.status = status;
  response.body = body.dump();
  response.contentType = "application/json";
  return response;
}

// The host's callout family: the client's own, each request's parameters kept. A test may have it
// answer a record of its choosing instead, on the main queue as the client does.
class RecordingCalloutAPI final : public searchclient::CalloutAPI {
 public:
  using Params = searchclient::CalloutRequestParams;

  void fetchCalloutData(std::shared_ptr<const Params> params, CalloutRequestCallback callback) override {
    {
      std::lock_guard lock(mutex_);
      sent_.push_back(params);
    }
    if (substitute) {
      platform::DispatchQueue::main()->async(
          [callback, answer = substitute] { callback(answer, std::nullopt); });
      return;
    }
    client_.fetchCalloutData(std::move(params), std::move(callback));
  }
  void fetchAttachmentData(const std::string& url, AttachmentCompletion completion) override {
    client_.fetchAttachmentData(url, std::move(completion));
  }
  std::vector<std::shared_ptr<const Params>> sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
  }

  // Set before any request.
  std::shared_ptr<searchclient::CalloutResponse> substitute;

 private:
  searchclient::KSCalloutAPI client_;
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<const Params>> sent_;
};

}  // namespace searchkittest
