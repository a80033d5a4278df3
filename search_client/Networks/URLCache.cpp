#include "search_client/Networks/URLCache.h"

#include <map>
#include <mutex>

#include "search_client/KeloSearchClientKit.h"
#include "search_client/Networks/KSClientAuthAdapter.h"

namespace searchclient {
namespace {

constexpr const char* kSecureScheme = "https://";

struct TransformedURLCache {
  std::mutex mutex;
  std::map<std::string, std::string> entries;
};

TransformedURLCache& transformedURLCache() {
  static TransformedURLCache cache;
  return cache;
}

}  // namespace

std::string URLCache::getTransformedURL(const std::string& url) {
  const std::string text = url.find(kSecureScheme) == std::string::npos ? kSecureScheme + url : url;
  auto& cache = transformedURLCache();
  {
    std::lock_guard lock(cache.mutex);
    if (const auto hit = cache.entries.find(text); hit != cache.entries.end()) return hit->second;
  }
  const auto adapter = KeloSearchClientKit::sharedInstance()->currentAuthAdapter();
  if (!adapter) return text;
  // Asked outside the lock: the adapter is the host's code.
  auto rewritten = adapter->getTransformedURL(text);
  std::lock_guard lock(cache.mutex);
  return cache.entries.emplace(text, std::move(rewritten)).first->second;
}

void URLCache::reset() {
  auto& cache = transformedURLCache();
  std::lock_guard lock(cache.mutex);
  cache.entries.clear();
}

}  // namespace searchclient
