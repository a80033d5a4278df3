#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/PVUIUtil.h"
#include "platform/ui/NavigationControllerDelegate.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarControllerDelegate.h"
#include "search_ui/OriSearchKitDelegate.h"

namespace keyvant {

// The tab shell of a signed-in account: tab 0 the home screen in a navigation stack, 1 the code
// list, 2 the alerts, 3 the settings. As it loads it starts the search framework and becomes its host, refreshes the
// current account and, when this phone's details changed, updates them on the server before the
// home screen redraws. Each tab choice is recorded. Main queue only.
class PVTabBarController : public platform::ui::TabBarController,
                           public platform::ui::TabBarControllerDelegate,
                           public platform::ui::NavigationControllerDelegate,
                           public searchkit::OriSearchKitDelegate {
 public:
  static constexpr std::size_t kHomeTab = 0;
  static constexpr std::size_t kAuthenticatorTab = 1;
  static constexpr std::size_t kNotificationsTab = 2;
  static constexpr std::size_t kSettingsTab = 3;

  // Select the home tab once loaded, whatever else asks; nothing in the app sets it.
  bool showAuthHome = false;
  // Nothing in the app sets or reads it.
  std::optional<std::string> inDeviceURL;
  // Open on the alerts tab, or on the settings tab; set before the shell becomes the root.
  bool showNotificationsScreen = false;
  bool showSettingsScreen = false;
  // What the way in that made this shell asks of it (the flags its screens read), done as it loads
  // into the window: a shell that waits for its place, or is passed over for a later one, sets
  // nothing the shell showing would take.
  std::function<void(PVTabBarController&)> prepareOnLoad;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Only for the configurations with searchable services; each shell starts it anew, and so does
  // every other change of the current account.
  static void initialiseSearchSDK();
  // After a successful launch sync: updates this phone's details on the server when they changed,
  // then the home screen redraws.
  void checkAndUpdateDeviceDetails();
  // Queued: the loading overlay over the home screen while this phone's details are updated, or
  // home's redraw.
  void showHomeLoading();
  void updateHomeScreen();
  void showSettings();
  // Home's own set-up of MFA for the current account, on the home tab from its first screen.
  void setUpMFAOnHome();
  // The current account's saved search saved at `created` (its entry in the phone's search), run
  // again over home on the home tab; nothing when the account has none saved then.
  void openSavedSearch(const std::string& created);
  // Another account became current under this shell: every tab goes back to its first screen and
  // the settings drop the screen they embed, so that no screen opened for the former account
  // stays to show it or to act for it as the new one. True when one of them held unsent input.
  bool closeFormerAccountsScreens();

  void didSelect(platform::ui::TabBarController& tabBarController,
                 const std::shared_ptr<platform::ui::ViewController>& controller) override;
  void oriSearchKitBackButtonPressed() override {}
  // Asks the single-sign-on framework for the scopes of newly enabled services.
  void oriSearchKitPerformScopeEnhancement() override;
  void didShow(platform::ui::NavigationController& navigationController,
               const std::shared_ptr<platform::ui::ViewController>& controller, bool animated) override;

 private:
  PVUIUtil::LoadingScreen homeLoading_;
};

}  // namespace keyvant
