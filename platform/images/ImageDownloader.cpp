/*
 * Turns a URL into one data task and hands its outcome on without judging it: the caller decides
 * which status counts as success.
 */
#include "platform/images/ImageDownloader.h"

#include <utility>

#include "platform/foundation/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"

namespace platform::images {

void ImageDownloader::download(const URL& url, const std::function<void(net::URLRequest&)>& modifier,
                               Completion completion) const {
  net::URLRequest request(url.absoluteString(), net::URLRequestCachePolicy::useProtocolCachePolicy,
                          downloadTimeout());
  // Runs on the caller's thread, after the time-out is set, so it can override that too.
  if (modifier) modifier(request);
  net::URLSession::shared()
      ->dataTask(request,
                 [completion = std::move(completion)](std::optional<Data> data,
                                                      std::optional<net::HTTPURLResponse> response,
                                                      std::optional<Error> error) {
                   // Status 0 stands for no HTTP response. The completion is called unchecked, so
                   // it must hold a function.
                   completion(std::move(data), response ? response->statusCode() : 0, std::move(error));
                 })
      ->resume();
}

}  // namespace platform::images
