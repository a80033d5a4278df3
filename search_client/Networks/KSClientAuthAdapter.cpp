/*
 * Gives a host that overrides nothing neutral answers: a present but empty token, user id -1 and
 * the URL unchanged.
 */
#include "search_client/Networks/KSClientAuthAdapter.h"

namespace searchclient {

void KSClientAuthAdapter::getOAuthToken(TokenCompletion completion) {
  // The completion runs on the caller's thread before this returns.
  completion(std::string(), std::nullopt);
}

std::int64_t KSClientAuthAdapter::getCurrentUserKUID() { return -1; }

std::string KSClientAuthAdapter::getTransformedURL(const std::string& url) { return url; }

void KSClientAuthAdapter::checkAndLogout() {}

}  // namespace searchclient
