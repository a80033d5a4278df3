#include "search_ui/Callouts/CalloutURLProtocol.h"

#include <mutex>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "platform/foundation/URL.h"
#include "platform/net/HTTPURLResponse.h"
#include "platform/net/URLError.h"
#include "search_ui/ImageAPIClient.h"
#include "search_ui/Utils/URLValidator.h"

namespace searchkit {
namespace {

namespace net = platform::net;

constexpr std::string_view kServedMIMEType = "image/png";

// The addresses taken since the last clearing. Test and insertion are one step under the lock, so
// that of several threads asking for one address exactly one takes it.
struct LoadingURLs {
  std::mutex mutex;
  std::unordered_set<std::string> urls;
};

LoadingURLs& loadingURLs() {
  static LoadingURLs shared;
  return shared;
}

}  // namespace

// What the protocol and its image fetch share: the image may arrive after the loading stopped
// and after the protocol object is gone.
struct CalloutURLProtocol::Delivery {
  explicit Delivery(std::shared_ptr<net::URLProtocolClient> client) : client(std::move(client)) {}

  // Runs `report` with the client unless the loading has ended; `ends` marks that it has.
  template <class Report>
  void deliver(bool ends, Report&& report) {
    std::lock_guard lock(mutex);
    if (ended || !client) return;
    ended = ends;
    report(*client);
  }

  std::mutex mutex;
  const std::shared_ptr<net::URLProtocolClient> client;
  bool ended = false;
};

CalloutURLProtocol::CalloutURLProtocol(net::URLRequest request,
                                       std::shared_ptr<net::URLProtocolClient> client)
    : URLProtocol(std::move(request), client), delivery_(std::make_shared<Delivery>(std::move(client))) {}

bool CalloutURLProtocol::canInitWithRequest(const net::URLRequest& request) {
  const auto url = platform::URL::make(request.url());
  if (!url) return false;
  const auto& text = url->absoluteString();
  // Whether the address is trusted does not depend on the set: decided before taking the lock.
  if (!URLValidator::isTrustedCalloutImageURL(text)) return false;
  auto& shared = loadingURLs();
  std::lock_guard lock(shared.mutex);
  return shared.urls.insert(text).second;
}

void CalloutURLProtocol::clearURLs() {
  auto& shared = loadingURLs();
  std::lock_guard lock(shared.mutex);
  shared.urls.clear();
}

void CalloutURLProtocol::startLoading() {
  const auto& url = request().url();
  // Whatever the image's real format: the web view decodes it by its content.
  const auto response = net::HTTPURLResponse::withMIMEType(url, kServedMIMEType, -1, std::nullopt);
  if (!sharedClient()) return;
  delivery_->deliver(false, [&response](net::URLProtocolClient& client) {
    client.didReceiveResponse(response, net::URLCacheStoragePolicy::notAllowed);
  });
  const auto absolute = platform::URL::make(url);
  ImageAPIClient::sharedInstance().getImageDataForURL(
      absolute ? absolute->absoluteString() : url,
      [delivery = delivery_](std::optional<platform::Data> data, std::optional<platform::Error> error) {
        delivery->deliver(true, [&data, &error](net::URLProtocolClient& client) {
          if (data) {
            client.didLoadData(*data);
            client.didFinishLoading();
          } else {
            client.didFailWithError(error.value_or(net::URLError::make(net::URLError::unknown)));
          }
        });
      });
}

void CalloutURLProtocol::stopLoading() {
  delivery_->deliver(true, [](net::URLProtocolClient& client) { client.didFinishLoading(); });
}

}  // namespace searchkit
