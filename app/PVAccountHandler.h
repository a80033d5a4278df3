#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ChangesUnderWay.h"
#include "platform/foundation/Error.h"

namespace platform::ui {
class ViewController;
}

namespace keyvant {

class PVUser;

// Signs an account out of the app: asks the user to confirm over the presenting screen, sends the
// accounts server's logout and, once the server accepts it, removes the account from the device.
// Afterwards no account is current; the caller chooses the next screen. Main queue only.
class PVAccountHandler {
 public:
  using Completion = std::function<void(std::optional<platform::Error> error)>;
  using Screen = std::shared_ptr<platform::ui::ViewController>;

  static std::shared_ptr<PVAccountHandler> shared();

  virtual ~PVAccountHandler() = default;

  // The completion runs once on the main queue, with the error of a failed logout; never when the
  // user cancels, nor when the account's sign-in left the phone otherwise before the answer came (the
  // answer then acts on nothing). Nothing happens without a current account.
  virtual void logout(const Screen& from, Completion completion);
  // The same for the given account, current or not; nothing happens without one.
  virtual void logout(const Screen& from, const std::shared_ptr<PVUser>& user, Completion completion);
  // Whether the account's sign-out is under way: one runs at a time, and asking for another meanwhile
  // does nothing.
  static bool isSigningOut(const std::string& kuid);

 private:
  // The card that turns MFA off first, for an account whose primary device this is. `user`
  // absent: the card names the current account.
  void presentDisableMFACard(const Screen& from, const std::shared_ptr<PVUser>& user,
                             std::function<void(const Screen& from)> logoutBlock);
  // The plain question about signing `kuid` out; `confirmed` runs on the user's yes.
  void confirmLogout(const Screen& from, const std::string& kuid, std::function<void()> confirmed);
  // The account's sign-out, with the overlay over `from` until its answer; none while one runs.
  static std::shared_ptr<ChangesUnderWay::Change> beginSignOut(const Screen& from, const std::string& kuid);
  void makeLogoutCall(const Screen& from, Completion onComplete);
  void makeLogoutCall(const Screen& from, const std::string& kuid, Completion onComplete);
};

}  // namespace keyvant
