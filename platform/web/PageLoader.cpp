/*
 * Carries a load from its first address to a page, a failure or a non-web address. navigate()
 * sorts out non-web addresses, fetch() starts a request, and arrive() handles the answer on the
 * main queue, going back to navigate() for a redirect. The generation number ties these steps
 * together: stop() raises it, which makes answers still on their way count as stale.
 */
#include "platform/web/PageLoader.h"

#include <utility>

#include "platform/foundation/DispatchQueue.h"
#include "platform/net/URLError.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "platform/web/URLReferenceResolver.h"

namespace platform::web {
namespace {

constexpr int kHTTPTooManyRedirects = -1007;

bool isWeb(const URL& url) {
  const auto& scheme = url.scheme();
  return scheme == "http" || scheme == "https";
}

bool isRedirect(int statusCode) {
  return statusCode == 301 || statusCode == 302 || statusCode == 303 || statusCode == 307 ||
         statusCode == 308;
}

}  // namespace

std::shared_ptr<PageLoader> PageLoader::make(Events events) {
  return std::make_shared<PageLoader>(PrivateTag{}, std::move(events));
}

void PageLoader::load(const URL& url) {
  // An event may make the owner let go of this loader.
  const auto self = shared_from_this();
  // Ends any earlier load first, so its answer cannot be taken for this one's.
  stop();
  redirects_ = 0;
  navigate(url);
}

void PageLoader::stop() {
  ++generation_;
  if (auto task = std::exchange(task_, nullptr)) task->cancel();
}

void PageLoader::navigate(const URL& url) {
  if (!isWeb(url)) {
    if (events_.didLeaveWeb) events_.didLeaveWeb(url);
    return;
  }
  fetch(url);
}

void PageLoader::fetch(const URL& url) {
  // Remembered with the request for arrive() to compare. Redirects within one load keep the same
  // generation.
  const auto generation = generation_;
  task_ = net::URLSession::shared()->dataTask(
      net::URLRequest(url.absoluteString()),
      [weak = weak_from_this(), generation, url](std::optional<Data> data,
                                                 std::optional<net::HTTPURLResponse> response,
                                                 std::optional<Error> error) {
        // The loader's state belongs to the main thread, so the answer moves there before touching
        // it. The weak pointer lets the loader go away while a request is running.
        DispatchQueue::main()->async([weak, generation, url, data = std::move(data),
                                      response = std::move(response), error = std::move(error)]() mutable {
          if (const auto loader = weak.lock()) {
            loader->arrive(generation, url, std::move(data), std::move(response), std::move(error));
          }
        });
      });
  task_->resume();
}

void PageLoader::arrive(std::uint64_t generation, const URL& url, std::optional<Data> data,
                        std::optional<net::HTTPURLResponse> response, std::optional<Error> error) {
  // Cancelling alone is not enough: an answer may already be waiting on the main queue when stop()
  // is called.
  if (generation != generation_) return;
  task_.reset();
  if (error || !response) {
    fail(url.absoluteString(), error.value_or(net::URLError::make(net::URLError::badServerResponse)));
    return;
  }
  const auto location = response->valueForHTTPHeaderField("Location");
  // A redirect status without a Location is shown as a page, as are error statuses such as 404.
  if (!isRedirect(response->statusCode()) || !location) {
    if (events_.didShowPage) {
      events_.didShowPage(
          {url.absoluteString(), response->statusCode(), data ? stringFromData(*data) : "", {}});
    }
    return;
  }
  const auto next = URLReferenceResolver::resolve(url, *location);
  if (!next) {
    fail(*location, net::URLError::make(net::URLError::badURL));
  } else if (++redirects_ > kMaximumRedirects) {
    fail(next->absoluteString(),
         Error::withDescription(net::URLError::kDomain, kHTTPTooManyRedirects, "too many HTTP redirects"));
  } else {
    if (isWeb(*next) && events_.didRedirect) events_.didRedirect(*next);
    // The didRedirect handler may have called stop() or load(); going on would then revive an
    // abandoned load.
    if (generation == generation_) navigate(*next);
  }
}

void PageLoader::fail(const std::string& url, Error error) {
  if (events_.didShowPage) events_.didShowPage(ShownPage::failed(url, std::move(error)));
}

}  // namespace platform::web
