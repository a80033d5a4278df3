#pragma once

#include <memory>

#include "platform/net/URLProtocolClient.h"

namespace platform::net {

class URLSessionTask;

// The one way loaders report to a task, from any thread. Holds the task weakly: a loader must never
// keep a task alive, the task keeps itself alive while it runs.
class TaskEvents final : public URLProtocolClient {
 public:
  explicit TaskEvents(std::weak_ptr<URLSessionTask> task);

  void didReceiveResponse(const HTTPURLResponse& response, URLCacheStoragePolicy cacheStoragePolicy) override;
  void didLoadData(const Data& data) override;
  void didFinishLoading() override;
  void didFailWithError(const Error& error) override;

  // Like didLoadData; false once the task wants no more, so the loader can stop early.
  bool offerData(const Data& data);

 private:
  const std::weak_ptr<URLSessionTask> task_;
};

}  // namespace platform::net
