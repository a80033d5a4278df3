#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/foundation/Data.h"
#include "platform/foundation/URL.h"
#include "platform/net/HTTPURLResponse.h"
#include "platform/web/ShownPage.h"

namespace platform::net {
class URLSessionTask;
}

namespace platform::web {

// Loads pages over the shared URL session the way a browser does: it follows redirects itself,
// and stops at a page, at a failure, or at an address outside the web, which it does not load.
// Main thread only; events come on the main queue and none after stop().
class PageLoader : public std::enable_shared_from_this<PageLoader> {
 public:
  static constexpr int kMaximumRedirects = 20;

  struct Events {
    // A redirect to a web address, before it is loaded.
    std::function<void(const URL&)> didRedirect;
    // An address whose scheme is neither "http" nor "https".
    std::function<void(const URL&)> didLeaveWeb;
    std::function<void(const ShownPage&)> didShowPage;
  };

  struct PrivateTag {
    explicit PrivateTag() = default;
  };
  static std::shared_ptr<PageLoader> make(Events events);
  PageLoader(PrivateTag, Events events) : events_(std::move(events)) {}

  void load(const URL& url);
  void stop();

 private:
  void navigate(const URL& url);
  void fetch(const URL& url);
  void arrive(std::uint64_t generation, const URL& url, std::optional<Data> data,
              std::optional<net::HTTPURLResponse> response, std::optional<Error> error);
  void fail(const std::string& url, Error error);

  Events events_;
  std::shared_ptr<net::URLSessionTask> task_;
  // Tells the answer of the current fetch from those of earlier, stopped ones.
  std::uint64_t generation_ = 0;
  int redirects_ = 0;
};

}  // namespace platform::web
