/*
 * Forwards each call to PassgateSession and keeps no state of its own. All calls but reset go
 * through PassgateSession::shared(), so callers anywhere in the process reach the session the same
 * way. Either initWithClientID overload hands its set-up to configure as one value, and handlers
 * are moved on to the session rather than called here.
 */
#include "platform/passgate/KPassgate.h"

namespace platform::passgate {

void KPassgate::initWithClientID(std::string clientID, std::vector<std::string> scope, std::string urlScheme,
                                 const std::shared_ptr<ui::Window>& mainWindow, std::int64_t buildType,
                                 AccountsServers accountsServers) {
  // The braces fill the configuration by position, so the order must follow its fields.
  PassgateSession::shared()->configure({std::move(clientID), std::move(scope), std::move(urlScheme),
                                        buildType, std::move(accountsServers), mainWindow});
}

void KPassgate::initWithClientID(std::string clientID, std::vector<std::string> scope, std::string urlScheme,
                                 std::int64_t buildType, AccountsServers accountsServers) {
  PassgateSession::shared()->configure({std::move(clientID),
                                        std::move(scope),
                                        std::move(urlScheme),
                                        buildType,
                                        std::move(accountsServers),
                                        {}});
}

// An absent KUID is passed on as it is; the session decides what the handler gets.
void KPassgate::getOAuth2TokenForKUID(const std::optional<std::string>& kuid, TokenHandler tokenHandler) {
  PassgateSession::shared()->token(kuid, std::move(tokenHandler));
}

void KPassgate::checkAndLogoutUserDuringInvalidOAuthForKUID(const std::string& kuid, LogoutHandler handler) {
  PassgateSession::shared()->checkAndLogout(kuid, std::move(handler));
}

std::optional<std::map<std::string, std::string>> KPassgate::getDCLInfoForKuid(const std::string& kuid) {
  return PassgateSession::shared()->dataCentreInfo(kuid);
}

std::optional<std::string> KPassgate::getTransformedURLStringForURL(
    const std::string& url, const std::optional<std::string>& havingKUID) {
  return PassgateSession::shared()->transformedURL(url, havingKUID);
}

void KPassgate::enhanceScopes(TokenHandler handler) {
  PassgateSession::shared()->enhanceScopes(std::move(handler));
}

// The source application is left unnamed because it plays no part in the answer.
bool KPassgate::handleURL(const std::string& url, const std::optional<std::string>&) {
  return PassgateSession::shared()->handleURL(url);
}

void KPassgate::clearSSODetailsForFirstLaunch() { PassgateSession::shared()->clearForFirstLaunch(); }

// Static on the session class, so it does not go through the shared instance.
void KPassgate::reset() { PassgateSession::reset(); }

}  // namespace platform::passgate
