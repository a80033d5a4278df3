/*
 * Answers as a host without users would, at once on the calling thread and without keeping any
 * state.
 */
#include "search_ui/KOSAuthAdapter.h"

namespace searchkit {

void KOSAuthAdapter::getOAuthToken(TokenCompletion completion) {
  if (completion) completion(std::string(), std::nullopt);
}

KOSCurrentUser KOSAuthAdapter::getCurrentUser() { return KOSCurrentUser("", "", "", std::string()); }

std::string KOSAuthAdapter::getTransformedURL(const std::string& url) { return url; }

}  // namespace searchkit
