#pragma once

#include "app/PVUtilBuild.h"

namespace keyvant {

// The app's build of the utility: the single-sign-on framework gets the app's first window (and
// is not set up without one), the searchable services' scopes are requested too, a dead session
// ends with the pop-up that leads to the account chooser or the sign-in, and a signed-out account
// leaves the analytics and the search as it leaves the phone.
class PVUtilAppBuild final : public PVUtilBuild {
 public:
  // Posted on the default centre once the person answered the pop-up that says a session ended,
  // and the screen it leads to stands; also when there was no screen to say it over, or once the
  // pop-up went unanswered.
  static constexpr const char* kSessionExpiredAnsweredNotification = "sessionExpiredAnswered";

  void startPassgate(const PVConfiguration& config, const std::vector<std::string>& scopes) override;
  std::vector<std::string> additionalScopes(const PVConfiguration& config) const override;
  void enhanceScopes() override;
  // The pop-up, which keeps its place until answered; its answer leads to the account chooser, or the
  // sign-in start once no account is left.
  void sessionExpired(const std::set<SignOutCause>& causes, const std::optional<std::string>& alsoRemoved) override;
  // The analytics SDK logs the account's user out, the search lets go of the account's data, and
  // follows the account current once this one has gone.
  std::function<void()> accountSigningOut(const LeavingAccount& account) override;
  // The phone's codes, when they go with the last account.
  std::optional<std::string> removedWithAccount(const std::string& kuid) const override;
  // The search's settings of the account, the codes' backup settings when they are the account's,
  // and the phone's tour marks.
  std::vector<std::string> userDefaultsOfAccount(const std::string& kuid) const override;
  void explainOwnerCheckRefusal(const std::shared_ptr<platform::ui::ViewController>& controller,
                                const platform::Error& refusal,
                                platform::auth::BiometryType biometryType) override;
};

}  // namespace keyvant
