#pragma once

#include "app/PVUtilBuild.h"

namespace keyvant {

// The extension's build of the utility: it has no window and shows nothing but the notification,
// so the single-sign-on framework is always set up without a window and only the account scopes are
// asked for. A dead session's account leaves what the extension shares with the app without a word;
// the rest of the sign-out (what only the app reaches, and telling the person) is left for the app.
class PVUtilExtensionBuild final : public PVUtilBuild {
 public:
  void startPassgate(const PVConfiguration& config, const std::vector<std::string>& scopes) override;
  std::vector<std::string> additionalScopes(const PVConfiguration& config) const override;
  void enhanceScopes() override;
  // Tells the app, which finishes what was left for it at once when it is in front.
  void sessionExpired(const std::set<SignOutCause>& causes, const std::optional<std::string>& alsoRemoved) override;
  // Leaves the sign-out for the app, with what the extension read of the account.
  std::function<void()> accountSigningOut(const LeavingAccount& account) override;
  // The account stays listed until the app takes its sign-out: the app says that the phone's codes
  // went with the last account, so it removes them as it does.
  bool finishesSignOuts() const override { return false; }
};

}  // namespace keyvant
