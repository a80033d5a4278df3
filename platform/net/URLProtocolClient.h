#pragma once

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/net/HTTPURLResponse.h"

namespace platform::net {

// Whether a URL protocol's answer may be kept in a cache. Nothing is cached here, so the policy is
// only carried along.
enum class URLCacheStoragePolicy { allowed, allowedInMemoryOnly, notAllowed };

// Where a URL protocol reports its loading: a response, data in pieces, then one finish or failure.
// May be called from any thread; anything after the finish or failure is ignored.
class URLProtocolClient {
 public:
  virtual ~URLProtocolClient() = default;

  virtual void didReceiveResponse(const HTTPURLResponse& response,
                                  URLCacheStoragePolicy cacheStoragePolicy) = 0;
  virtual void didLoadData(const Data& data) = 0;
  virtual void didFinishLoading() = 0;
  virtual void didFailWithError(const Error& error) = 0;
};

}  // namespace platform::net
