/*
 * Forwards the search client's questions to the shared kit, which is looked up at each call, so
 * this object holds no kit and outlives a reset.
 */
#include "search_ui/KSClientAuthImpl.h"

#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/KeloSearchKit.h"

namespace searchkit {

void KSClientAuthImpl::getOAuthToken(TokenCompletion completion) {
  KeloSearchKit::sharedInstance()->getToken(std::move(completion));
}

std::int64_t KSClientAuthImpl::getCurrentUserKUID() {
  // Text such as "12a" is no number and gives -1.
  return KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUserKUID()).value_or(-1);
}

std::string KSClientAuthImpl::getTransformedURL(const std::string& url) {
  return KeloSearchKit::sharedInstance()->getTransformedURL(url);
}

void KSClientAuthImpl::checkAndLogout() { KeloSearchKit::sharedInstance()->checkAndLogout(); }

}  // namespace searchkit
