/*
 * Sends addresses through one memo shared by the whole process, which turns to the host's adapter
 * for a rewrite it does not hold yet.
 */
#include "search_ui/Utils/URLCache.h"

#include <optional>

#include "search_client/Networks/TransformedURLMemo.h"
#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"

namespace searchkit {
namespace {

searchclient::TransformedURLMemo& transformedURLCache() {
  static searchclient::TransformedURLMemo cache;
  return cache;
}

}  // namespace

std::string URLCache::getTransformedURL(const std::string& url) {
  return transformedURLCache().transformed(url, [](const std::string& text) -> std::optional<std::string> {
    const auto config = KeloSearchKit::sharedInstance()->searchKitConfig();
    // Answering std::nullopt keeps the plain address out of the memo, so an adapter configured
    // later is still asked for it.
    if (!config || !config->getAuthAdapter()) return std::nullopt;
    return config->getAuthAdapter()->getTransformedURL(text);
  });
}

void URLCache::reset() { transformedURLCache().reset(); }

}  // namespace searchkit
