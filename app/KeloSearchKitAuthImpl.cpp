#include "app/KeloSearchKitAuthImpl.h"

#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVUtil.h"
#include "platform/passgate/KPassgate.h"

namespace keyvant {

void KeloSearchKitAuthImpl::getOAuthToken(TokenCompletion completion) {
  PVUtil::shared()->getOAuthToken([completion = std::move(completion)](std::optional<std::string> token,
                                                                       std::optional<platform::Error> error) {
    // A token wins over an error that came with it.
    if (token) {
      if (completion) completion(std::move(token), std::nullopt);
      return;
    }
    // A token refused on its refresh ends the session as the app's own requests end it; without an
    // account there is no session to end.
    if (error && PVUserHandler::shared()->getCurrentUser())
      PVUtil::shared()->authenticationFailed(error, std::nullopt);
    if (completion) completion(std::nullopt, std::move(error));
  });
}

searchkit::KOSCurrentUser KeloSearchKitAuthImpl::getCurrentUser() {
  const auto user = PVUserHandler::shared()->getCurrentUser();
  if (!user) return searchkit::KOSCurrentUser("", "", "", std::string());
  const auto displayName = user->profile ? user->profile->displayName : std::nullopt;
  return searchkit::KOSCurrentUser(user->kuid, user->userEmail.value_or(""), displayName.value_or(""),
                                   std::string());
}

std::string KeloSearchKitAuthImpl::getTransformedURL(const std::string& url) {
  return platform::passgate::KPassgate::getTransformedURLStringForURL(url, std::nullopt).value_or(url);
}

void KeloSearchKitAuthImpl::checkAndLogout() {
  // A refusal names no error of its own: the framework is asked whether the current account's
  // session still stands.
  PVUtil::shared()->authenticationFailed(std::nullopt, std::nullopt);
}

}  // namespace keyvant
