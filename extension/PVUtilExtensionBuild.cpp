/*
 * Sets up sign-in from the configuration, adds no scopes, and takes part in a sign-out twice:
 * accountSigningOut hands the account over and sessionExpired announces it phone-wide.
 */
#include "extension/PVUtilExtensionBuild.h"

#include "app/PVEnvironment.h"
#include "app/SignOutHandOver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/passgate/KPassgate.h"

namespace keyvant {

void PVUtilExtensionBuild::startPassgate(const PVConfiguration& config, const std::vector<std::string>& scopes) {
  platform::passgate::KPassgate::initWithClientID(config.oauthClientID(), scopes, config.urlScheme(),
                                                  config.ssoBuildType(),
                                                  PVEnvironment::shared().passgateAccountsServers(config));
}

std::vector<std::string> PVUtilExtensionBuild::additionalScopes(const PVConfiguration&) const { return {}; }

void PVUtilExtensionBuild::enhanceScopes() {}

void PVUtilExtensionBuild::sessionExpired(const std::set<SignOutCause>&, const std::optional<std::string>&) {
  // Neither the causes nor the removed account are passed on; only the notification's name is
  // posted.
  platform::NotificationCenter::phoneWide().post(SignOutHandOver::kLeftNotification);
}

std::function<void()> PVUtilExtensionBuild::accountSigningOut(const LeavingAccount& account) {
  // Captures a copy, so the step can run after the caller's account is gone.
  return [account] { SignOutHandOver::leave(account); };
}

}  // namespace keyvant
