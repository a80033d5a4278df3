#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"

namespace platform {
class URL;
}

namespace platform::net {
class URLRequest;
}

namespace platform::images {

// Fetches image bytes over the shared URL session. Safe from any thread.
class ImageDownloader {
 public:
  // The bytes of a successful reply, the HTTP status of another one, or the transport's error;
  // on the URL session's queue.
  using Completion =
      std::function<void(std::optional<Data> data, int statusCode, std::optional<Error> error)>;

  static constexpr std::chrono::milliseconds kDefaultDownloadTimeout{15'000};

  std::chrono::milliseconds downloadTimeout() const { return downloadTimeout_.load(); }
  void setDownloadTimeout(std::chrono::milliseconds timeout) { downloadTimeout_ = timeout; }

  // `modifier`, when given, changes the request before it goes out.
  void download(const URL& url, const std::function<void(net::URLRequest&)>& modifier, Completion completion) const;

 private:
  std::atomic<std::chrono::milliseconds> downloadTimeout_{kDefaultDownloadTimeout};
};

}  // namespace platform::images
