/*
 * Connects one process-wide TransformedURLMemo to the auth adapter of the shared
 * KeloSearchClientKit; the memo does the remembering and locking.
 */
#include "search_client/Networks/URLCache.h"

#include "search_client/KeloSearchClientKit.h"
#include "search_client/Networks/KSClientAuthAdapter.h"
#include "search_client/Networks/TransformedURLMemo.h"

namespace searchclient {
namespace {

// A function-local static is created on first use, and C++ makes that creation thread-safe.
TransformedURLMemo& transformedURLCache() {
  static TransformedURLMemo cache;
  return cache;
}

}  // namespace

std::string URLCache::getTransformedURL(const std::string& url) {
  return transformedURLCache().transformed(url, [](const std::string& text) -> std::optional<std::string> {
    // The adapter is fetched on each miss instead of being kept, so one installed later is picked
    // up.
    const auto adapter = KeloSearchClientKit::sharedInstance()->currentAuthAdapter();
    if (!adapter) return std::nullopt;
    return adapter->getTransformedURL(text);
  });
}

void URLCache::reset() { transformedURLCache().reset(); }

}  // namespace searchclient
