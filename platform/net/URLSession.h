#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/net/HTTPURLResponse.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSessionConfiguration.h"
#include "platform/net/URLSessionDataDelegate.h"
#include "platform/net/URLSessionTask.h"

namespace platform {
class DispatchQueue;
}

namespace platform::net {

class TaskDelivery;
class TaskLoader;

// Makes tasks that load requests and reports their results on its delegate queue, never inline.
// Loading happens on one shared worker; an HTTP error status is a response, not an error.
class URLSession {
 public:
  // On success data is present (possibly empty) with the response; on failure only the error is.
  using DataCompletion = std::function<void(std::optional<Data> data, std::optional<HTTPURLResponse> response,
                                            std::optional<Error> error)>;
  // The file exists only until the completion returns.
  using DownloadCompletion =
      std::function<void(std::optional<std::filesystem::path> location,
                         std::optional<HTTPURLResponse> response, std::optional<Error> error)>;

  // The default configuration; completions arrive on a serial background queue of its own.
  // Invalidating it does nothing.
  // Removes the download files of runs that ended mid-download; the system does it as the app
  // starts.
  static void removeAbandonedDownloads();
  static std::shared_ptr<URLSession> shared();
  // Without a queue the session makes a serial one. The delegate receives tasks made without a
  // completion and is held until the session is invalidated.
  static std::shared_ptr<URLSession> sessionWithConfiguration(
      URLSessionConfiguration configuration, std::shared_ptr<URLSessionDataDelegate> delegate = nullptr,
      std::shared_ptr<DispatchQueue> delegateQueue = nullptr);

  std::shared_ptr<URLSessionTask> dataTask(const URLRequest& request, DataCompletion completion);
  // Reports to the session's delegate as the loading happens.
  std::shared_ptr<URLSessionTask> dataTask(const URLRequest& request);
  // Sends `bodyData` as the body, whatever body the request carries.
  std::shared_ptr<URLSessionTask> uploadTask(const URLRequest& request, Data bodyData,
                                             DataCompletion completion);
  std::shared_ptr<URLSessionTask> downloadTask(const URLRequest& request, DownloadCompletion completion);

  const URLSessionConfiguration& configuration() const { return configuration_; }
  const std::shared_ptr<DispatchQueue>& delegateQueue() const { return delegateQueue_; }
  std::shared_ptr<URLSessionDataDelegate> delegate() const;

  // Lets running tasks finish; tasks made afterwards fail when resumed.
  void finishTasksAndInvalidate();
  // Also cancels every task not yet ended.
  void invalidateAndCancel();

  struct PrivateTag {
    explicit PrivateTag() = default;
  };
  URLSession(PrivateTag, URLSessionConfiguration configuration,
             std::shared_ptr<URLSessionDataDelegate> delegate, std::shared_ptr<DispatchQueue> delegateQueue,
             bool isShared);
  ~URLSession();
  URLSession(const URLSession&) = delete;
  URLSession& operator=(const URLSession&) = delete;

 private:
  std::shared_ptr<URLSessionTask> makeTask(const URLRequest& request, std::unique_ptr<TaskDelivery> delivery);
  // The request as it goes out: the session's extra fields added and the stricter time limit.
  URLRequest prepared(const URLRequest& request) const;
  std::shared_ptr<TaskLoader> loaderFor(const URLRequest& prepared) const;

  const URLSessionConfiguration configuration_;
  const std::shared_ptr<DispatchQueue> delegateQueue_;
  // URL protocols load here, away from the caller and the delegate.
  const std::shared_ptr<DispatchQueue> protocolQueue_;
  const bool isShared_;

  mutable std::mutex mutex_;
  std::shared_ptr<URLSessionDataDelegate> delegate_;
  bool invalidated_ = false;
  std::uint64_t nextTaskIdentifier_ = 1;
  std::vector<std::weak_ptr<URLSessionTask>> tasks_;
};

}  // namespace platform::net
