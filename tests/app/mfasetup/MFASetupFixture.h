#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/device/DeviceSettings.h"
#include "tests/app/signout/SignOutFixture.h"

namespace keyvant {
class PVEditMFAViewController;
class PVPWPrefController;
}  // namespace keyvant

namespace mfasetuptest {

inline const std::string kKuid = "3001";

// The app installed beside the local servers with one account signed in (no MFA mode unless a test
// gives it one), usage events recorded, on a Face ID phone whose owner passes the check.
class MFASetupFixture : public signouttest::SignOutFixture {
 protected:
  MFASetupFixture();

  static void setPhone(const std::function<void(platform::device::DeviceSettings&)>& change);
  // The prompt as the app shell shows it (the window's root), or as home opens it.
  std::shared_ptr<keyvant::PVPWPrefController> showPromptAsRoot();
  std::shared_ptr<keyvant::PVPWPrefController> openPromptFromHome();
  // The set-up screen in update mode, presented in its navigation stack as home's segue does.
  std::shared_ptr<keyvant::PVEditMFAViewController> openSetupFromHome();
  // The set-up screen the prompt pushed, once it is there.
  std::shared_ptr<keyvant::PVEditMFAViewController> waitForPushedSetup(const keyvant::PVPWPrefController& prompt);
  // The bodies of the account's mode updates, in order.
  std::vector<nlohmann::json> modeUpdates();
  // The server no longer takes mode updates.
  void refuseModeUpdates();
  // The app's pop-up on top of the screens, if any.
  std::shared_ptr<keyvant::PVPopUpAlertController> popUpOnTop() const;
  // A tap on the screen's control, with the main queue run until it settled.
  void tapOn(const std::string& titleOrOutlet);
  // The main queue until the window's root is the tab shell.
  bool waitForTabShell();
  // Whether the window flipped from the left for half a second.
  static bool flippedTheWindow();
};

}  // namespace mfasetuptest
