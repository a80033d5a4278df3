#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/passgate/PassgateSession.h"

namespace platform::ui {
class Window;
}

namespace platform::passgate {

// The single-sign-on framework's facade: class operations only. Handlers run on the framework's
// own serial queue, never on the caller's.
class KPassgate {
 public:
  using TokenHandler = PassgateSession::TokenHandler;
  using LogoutHandler = PassgateSession::LogoutHandler;

  // The app's set-up, with its main window and the accounts servers it trusts with an account's
  // secrets.
  static void initWithClientID(std::string clientID, std::vector<std::string> scope, std::string urlScheme,
                               const std::shared_ptr<ui::Window>& mainWindow, std::int64_t buildType,
                               AccountsServers accountsServers);
  // The extension's set-up, without a window.
  static void initWithClientID(std::string clientID, std::vector<std::string> scope, std::string urlScheme,
                               std::int64_t buildType, AccountsServers accountsServers);

  // The account's access token, refreshed at its accounts server when it has expired. An account
  // without one (or without a KUID) gets the error "There is no Access Token".
  static void getOAuth2TokenForKUID(const std::optional<std::string>& kuid, TokenHandler tokenHandler);
  // Tries a refresh: true when the server refused it (the framework then forgets the account),
  // false when the account has a live token again, signed in again while the check ran, or nothing
  // could be learnt.
  static void checkAndLogoutUserDuringInvalidOAuthForKUID(const std::string& kuid, LogoutHandler handler);
  // The account's data-centre information, {"location": name}; absent without a location.
  static std::optional<std::map<std::string, std::string>> getDCLInfoForKuid(const std::string& kuid);
  // The URL for the account's data centre; absent without the account's location.
  static std::optional<std::string> getTransformedURLStringForURL(
      const std::string& url, const std::optional<std::string>& havingKUID);
  // A grant for the set-up scopes for the account signed in last.
  static void enhanceScopes(TokenHandler handler);
  // True for the framework's own activation links ("activate_token=true"), which it takes over.
  static bool handleURL(const std::string& url, const std::optional<std::string>& sourceApplication);
  // Forgets every account's framework items; done before the app wipes the keychain.
  static void clearSSODetailsForFirstLaunch();

  // Back to a framework that was never set up, for tests.
  static void reset();
};

}  // namespace platform::passgate
