#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/LeavingAccount.h"
#include "app/PVConfiguration.h"
#include "platform/auth/AuthenticationContext.h"
#include "platform/foundation/Error.h"

namespace platform::ui {
class ViewController;
}

namespace keyvant {

// What the app's and the extension's builds of the application utility do differently: the
// window the single-sign-on framework is set up with, the scopes of the searchable services and
// what the user is shown when a session ends.
class PVUtilBuild {
 public:
  virtual ~PVUtilBuild() = default;

  // Sets the single-sign-on framework up for the configuration with these scopes.
  virtual void startPassgate(const PVConfiguration& config, const std::vector<std::string>& scopes) = 0;
  // Scopes requested besides the configuration's own.
  virtual std::vector<std::string> additionalScopes(const PVConfiguration& config) const = 0;
  // Asks for a grant of the scopes given at set-up.
  virtual void enhanceScopes() = 0;
  // Runs on the main queue after accounts the person did not sign out were signed out locally (or
  // none was signed in), with why they went and what the person is told went along, if anything.
  virtual void sessionExpired(const std::set<SignOutCause>& causes, const std::optional<std::string>& alsoRemoved) = 0;
  // `account` is read while the account is on the phone and the single-sign-on framework still
  // keeps it (a dead session's check drops it, its data centre with it, before it answers). What it
  // answers runs, on the signing-out thread, once the account's items have left the phone: what the
  // build keeps of it lets go.
  virtual std::function<void()> accountSigningOut(const LeavingAccount& account) {
    (void)account;
    return {};
  }
  // Whether such a sign-out ends here: the account leaves the account list, the last one taking the
  // app passcode and the phone's codes along. A build that cannot tell the person leaves that to the
  // app, which finishes it as it tells (SignOutHandOver).
  virtual bool finishesSignOuts() const { return true; }
  // What a dead session's sign-out takes along with the account that the person is to be told of;
  // read before the account's items go.
  virtual std::optional<std::string> removedWithAccount(const std::string& kuid) const {
    (void)kuid;
    return std::nullopt;
  }
  // The user-default keys of the account's own settings, which another account's sign-out leaves.
  virtual std::vector<std::string> userDefaultsOfAccount(const std::string& kuid) const {
    (void)kuid;
    return {};
  }
  // Tells the owner over `controller` why the device-owner check cannot run; main queue. A build
  // without the app's messages shows nothing.
  virtual void explainOwnerCheckRefusal(const std::shared_ptr<platform::ui::ViewController>& controller,
                                        const platform::Error& refusal,
                                        platform::auth::BiometryType biometryType) {
    (void)controller, (void)refusal, (void)biometryType;
  }
};

}  // namespace keyvant
