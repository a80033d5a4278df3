/*
 * Fills the shared storyboard registry with scene factories, the segues that join the scenes, and
 * the initial scene, once for each name in kStoryboards. What is registered is a factory, not a
 * screen: when run, it is handed the storyboard and can ask it for further scenes by identifier.
 * The tab shells, the launcher container and the stacks made by inNavigationOn are put together
 * that way. Scenes and segues are tied by text alone, so an identifier must be spelt alike where
 * it is registered, where a segue names it and where a factory looks it up.
 */
#include "app/AppStoryboards.h"

#include <memory>
#include <string>
#include <vector>

#include "app/Authenticator/PVAuthManualEntryViewController.h"
#include "app/Authenticator/PVAuthenticatorTableViewController.h"
#include "app/Authenticator/PVGuestAuthViewController.h"
#include "app/Authenticator/PVPassphraseViewController.h"
#include "app/Authenticator/PVTPAChooserViewController.h"
#include "app/Authenticator/PVTPASettingsViewController.h"
#include "app/PVAccountChooserViewController.h"
#include "app/PVAuthHomeAccountsController.h"
#include "app/PVAppDetailViewController.h"
#include "app/PVAppSearchViewController.h"
#include "app/PVAuthHomeViewController.h"
#include "app/PVBiometricViewController.h"
#include "app/PVBottomSheetController.h"
#include "app/PVContainerViewController.h"
#include "app/PVGuestSigninViewController.h"
#include "app/PVGuestTabBarController.h"
#include "app/PVHelpaUtilController.h"
#include "app/PVInitialViewController.h"
#include "app/PVLauncherComingSoonViewController.h"
#include "app/PVLauncherViewController.h"
#include "app/PVLoginSafariViewController.h"
#include "app/PVLottieViewController.h"
#include "app/PVMFAOptionsViewController.h"
#include "app/PVOnboardingContainerViewController.h"
#include "app/PVOnboardingViewController.h"
#include "app/PVPagingController.h"
#include "app/PVPWPrefController.h"
#include "app/PVDIYAnimationViewController.h"
#include "app/PVDIYContainerViewController.h"
#include "app/PVEditMFAViewController.h"
#include "app/PVEditProfileViewController.h"
#include "app/PVProfileImageViewController.h"
#include "app/PVPrivacyViewController.h"
#include "app/PVPersonaliseViewController.h"
#include "app/PVGuestSettingsViewController.h"
#include "app/PVChangePasswordViewController.h"
#include "app/PVSecurityPolicyViewController.h"
#include "app/PVBackupCodeViewController.h"
#include "app/PVSettingsRecoveryController.h"
#include "app/PVSettingsViewController.h"
#include "app/PVSelectModeViewController.h"
#include "app/PVPushVerifyViewController.h"
#include "app/PVTOTPViewController.h"
#include "app/PVUpgradeAnimationController.h"
#include "app/PVAuthCodeScanQRViewController.h"
#include "app/PVSecondaryConfigurationController.h"
#include "app/PVSupportViewController.h"
#include "app/PVTabBarController.h"
#include "app/PVNotificationsViewController.h"
#include "app/PVBackupOTPViewController.h"
#include "app/PVBackupPhoneViewController.h"
#include "app/PVRecoveryViewController.h"
#include "app/PVDevicesViewController.h"
#include "app/PVSelectPrimaryViewController.h"
#include "app/PVSessionsMapController.h"
#include "app/PVSessionListViewController.h"
#include "app/PVTabCoachViewController.h"
#include "app/Utils/Localized.h"
#include "app/ViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoryboardRegistry.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

// registerScenes goes through this list and gives each name the same scenes and segues, so a name
// added here receives the full set as well.
constexpr const char* kStoryboards[] = {"Main", "PVIPad"};

// The factory ignores the storyboard and makes a new screen at each call, so it never hands out
// the same object twice. Screen needs a constructor that takes no arguments.
template <class Screen>
ui::Storyboard::SceneFactory plain() {
  return [](const ui::Storyboard&) { return std::make_shared<Screen>(); };
}

// A scene whose screen is a navigation stack starting at `Screen`.
template <class Screen>
ui::Storyboard::SceneFactory inNavigation() {
  // The root is made directly, not through the storyboard, so no scene registered for it plays a
  // part. This suits roots without a bare scene of their own, such as
  // PVSecondaryConfigurationController.
  return [](const ui::Storyboard&) {
    return ui::NavigationController::withRootViewController(std::make_shared<Screen>());
  };
}

// The scene's screen is presented in that style by its segues.
ui::Storyboard::SceneFactory presentedAs(ui::ModalPresentationStyle style, ui::Storyboard::SceneFactory factory) {
  // The wrapped factory moves into the new one and runs first; the style then goes on whatever it
  // returned. For PVSelectPrimaryViewController_N that is the navigation stack, not the root
  // inside it. A null screen is passed on as null.
  return [style, factory = std::move(factory)](const ui::Storyboard& storyboard) {
    auto screen = factory(storyboard);
    if (screen) screen->setModalPresentationStyle(style);
    return screen;
  };
}

// A navigation stack on the scene `rootScene`, whose screen keeps its scene's segues.
ui::Storyboard::SceneFactory inNavigationOn(const char* rootScene) {
  // The root is looked up when the stack is built, in the storyboard that was asked for it:
  // "PVPWPrefController_N" of "PVIPad" gets the root of "PVIPad". Just the pointer is captured, so
  // the text must live as long as the factory; the callers pass string literals, which do.
  return [rootScene](const ui::Storyboard& storyboard) -> std::shared_ptr<ui::ViewController> {
    auto root = storyboard.instantiateViewController(rootScene);
    // Without a root no stack is made, so the caller can test for null instead of getting a stack
    // with nothing on it.
    if (!root) return nullptr;
    return ui::NavigationController::withRootViewController(std::move(root));
  };
}

// Makes one placeholder for each key, a stack on a blank screen, so that a shell keeps its number
// and order of tabs when a scene cannot be made. The shells then overwrite the entries by index,
// so the order of the keys fixes those indexes: with four keys, the last tab is at 3.
std::vector<std::shared_ptr<ui::ViewController>> tabsTitled(const std::vector<const char*>& titleKeys) {
  std::vector<std::shared_ptr<ui::ViewController>> tabs;
  for (const auto* key : titleKeys) {
    auto tab = std::make_shared<ui::ViewController>();
    tab->setTitle(Localized::string(key));
    auto stack = ui::NavigationController::withRootViewController(tab);
    // Both the blank root and the stack around it carry the title, as do the real tabs that
    // replace them.
    stack->setTitle(Localized::string(key));
    tabs.push_back(std::move(stack));
  }
  return tabs;
}

// Tab `index`: a navigation stack on the scene's screen.
void putTab(std::vector<std::shared_ptr<ui::ViewController>>& tabs, std::size_t index, const ui::Storyboard& storyboard,
            const char* scene, const char* titleKey) {
  // If the scene cannot be made, the placeholder from tabsTitled stays in place. The index must
  // lie within the list, as at() throws std::out_of_range beyond it: with three tabs, 0 to 2 are
  // valid.
  auto screen = storyboard.instantiateViewController(scene);
  if (!screen) return;
  // The screen is titled before the move, because the pointer is empty afterwards; the stack is
  // titled through the slot it was stored in.
  screen->setTitle(Localized::string(titleKey));
  tabs.at(index) = ui::NavigationController::withRootViewController(std::move(screen));
  tabs.at(index)->setTitle(Localized::string(titleKey));
}

// Tab 1 of both shells: a navigation stack on the scene's code list.
void putAuthenticatorTab(std::vector<std::shared_ptr<ui::ViewController>>& tabs, const ui::Storyboard& storyboard,
                         const char* scene) {
  // The fixed index works because "Tab_authenticator" is the second key in the tabsTitled list of
  // both shells. Moving that key in either list means changing this index too.
  putTab(tabs, 1, storyboard, scene, "Tab_authenticator");
}

// Builds the guest's tabs as 0 home, 1 codes and 2 settings. It starts from three placeholders and
// replaces each one whose scene can be made, so the shell has three tabs whichever scene fails.
ui::Storyboard::SceneFactory guestShell() {
  return [](const ui::Storyboard& storyboard) {
    auto tabs = tabsTitled({"Tab_home", "Tab_authenticator", "Tab_settings"});
    if (auto landing = storyboard.instantiateViewController("PVGuestSigninViewController")) {
      landing->setTitle(Localized::string("Tab_home"));
      tabs.front() = ui::NavigationController::withRootViewController(std::move(landing));
      tabs.front()->setTitle(Localized::string("Tab_home"));
    }
    putAuthenticatorTab(tabs, storyboard, "PVGuestAuthViewController");
    if (auto settings = storyboard.instantiateViewController("PVGuestSettingsViewController")) {
      settings->setTitle(Localized::string("Tab_settings"));
      tabs.at(2) = ui::NavigationController::withRootViewController(std::move(settings));
      tabs.at(2)->setTitle(Localized::string("Tab_settings"));
    }
    auto shell = std::make_shared<PVGuestTabBarController>();
    // The list is handed over when the replacements are done. It is moved from here, so later
    // changes to tabs would not reach the shell.
    shell->setViewControllers(std::move(tabs), false);
    return shell;
  };
}

// The signed-in shell: its home tab is a navigation stack on the home screen of the scene.
ui::Storyboard::SceneFactory signedInShell() {
  return [](const ui::Storyboard& storyboard) {
    // Four tabs have fixed places, and the apps tab may follow at index 4. Home comes through the
    // storyboard, which is how it gets the segues registered for PVAuthHomeViewController.
    auto tabs = tabsTitled({"Tab_home", "Tab_authenticator", "Tab_alerts", "Tab_settings"});
    if (auto home = storyboard.instantiateViewController("PVAuthHomeViewController")) {
      home->setTitle(Localized::string("Tab_home"));
      tabs.front() = ui::NavigationController::withRootViewController(std::move(home));
      tabs.front()->setTitle(Localized::string("Tab_home"));
    }
    putAuthenticatorTab(tabs, storyboard, "PVAuthenticatorTableViewController");
    // The alerts tab takes index 2, so settings sits at 3 here, while the guest shell has it at 2.
    putTab(tabs, 2, storyboard, "PVNotificationsViewController", "Tab_alerts");
    if (auto settings = storyboard.instantiateViewController("PVSettingsViewController")) {
      settings->setTitle(Localized::string("Tab_settings"));
      tabs.at(3) = ui::NavigationController::withRootViewController(std::move(settings));
      tabs.at(3)->setTitle(Localized::string("Tab_settings"));
    }
    // The launcher's tab: its detail page is presented from this shell.
    if (auto apps = storyboard.instantiateViewController("PVContainerViewController")) {
      // Unlike the four before it, this tab has no placeholder and no navigation stack around it.
      // When appsContainer returns null the shell has four tabs, not a blank fifth. It is
      // appended, so it has to come after the tabs with fixed indexes.
      apps->setTitle(Localized::string("Tab_apps"));
      tabs.push_back(std::move(apps));
    }
    auto shell = std::make_shared<PVTabBarController>();
    shell->setViewControllers(std::move(tabs), false);
    return shell;
  };
}

// The launcher above, the drawer of installed apps below.
ui::Storyboard::SceneFactory appsContainer() {
  // Both children are asked of the same storyboard that the container was asked of, so each comes
  // from its own registered scene.
  return [](const ui::Storyboard& storyboard) -> std::shared_ptr<ui::ViewController> {
    auto launcher = storyboard.instantiateViewController("PVLauncherViewController");
    auto drawer = storyboard.instantiateViewController("PVAppSearchViewController");
    // The container needs both halves. If one is missing the result is null, and signedInShell
    // then leaves the apps tab out.
    if (!launcher || !drawer) return nullptr;
    return std::make_shared<PVContainerViewController>(std::move(launcher), std::move(drawer));
  };
}

}  // namespace

// The storyboards can make these scenes once this has run, so it has to come before the first
// screen is asked for. Each pass of the loop registers the whole set for one storyboard.
void AppStoryboards::registerScenes() {
  auto& registry = ui::StoryboardRegistry::shared();
  for (const auto* storyboard : kStoryboards) {
    // Holds the registry and the loop variable by reference, so it must not be kept beyond this
    // pass of the loop. The factory is moved into the registry, and each storyboard gets a factory
    // of its own.
    const auto scene = [&](const char* identifier, ui::Storyboard::SceneFactory factory) {
      registry.registerScene(storyboard, identifier, std::move(factory));
    };
    scene("PVInitialViewController", plain<PVInitialViewController>());
    scene("ViewController", plain<ViewController>());
    scene("PVTabBarController", signedInShell());
    scene("PVGuestTabBarController", guestShell());
    scene("PVAuthenticatorTableViewController", plain<PVAuthenticatorTableViewController>());
    scene("PVGuestAuthViewController", plain<PVGuestAuthViewController>());
    scene("PVAuthManualEntryViewController", plain<PVAuthManualEntryViewController>());
    scene("PVPassphraseViewController", plain<PVPassphraseViewController>());
    scene("PVTPASettingsViewController", plain<PVTPASettingsViewController>());
    scene("PVTPAChooserViewController", plain<PVTPAChooserViewController>());
    // The arguments after the storyboard are the source scene, the segue's name and the
    // destination scene. The name comes from the class's constant, so the registration cannot
    // drift from the value the class declares.
    registry.registerSegue(storyboard, "PVTPASettingsViewController", PVTPASettingsViewController::kChooserSegue,
                           "PVTPAChooserViewController");
    scene("PVAuthHomeViewController", plain<PVAuthHomeViewController>());
    scene("PVPagingController", plain<PVPagingController>());
    scene("PVSupportViewController", plain<PVSupportViewController>());
    scene("PVHelpaUtilController", plain<PVHelpaUtilController>());
    scene("PVAccountChooserViewController", plain<PVAccountChooserViewController>());
    scene("PVPWPrefController", plain<PVPWPrefController>());
    // The suffix _N marks the same screen at the root of a navigation stack. The bare scene has to
    // be registered too, as inNavigationOn asks for it by that identifier when the stack is built.
    scene("PVPWPrefController_N", inNavigationOn("PVPWPrefController"));
    scene("PVEditMFAViewController", plain<PVEditMFAViewController>());
    scene("PVEditMFAViewController_N", inNavigationOn("PVEditMFAViewController"));
    scene("PVSelectModeViewController", plain<PVSelectModeViewController>());
    // Here the segue's name is also the identifier of its destination. The first argument is the
    // bare scene, and the segue is there for the stack's root as well, which is made from that
    // scene.
    registry.registerSegue(storyboard, "PVPWPrefController", "PVEditMFAViewController", "PVEditMFAViewController");
    registry.registerSegue(storyboard, "PVEditMFAViewController", "PVSelectModeViewController",
                           "PVSelectModeViewController");
    scene("PVSecondaryConfigurationController_N", inNavigation<PVSecondaryConfigurationController>());
    scene("PVBiometricViewController", plain<PVBiometricViewController>());
    scene("PVPushVerifyViewController", plain<PVPushVerifyViewController>());
    scene("PVMFAOptionsViewController", plain<PVMFAOptionsViewController>());
    scene("PVAuthCodeScanQRViewController", plain<PVAuthCodeScanQRViewController>());
    scene("PVTOTPViewController", plain<PVTOTPViewController>());
    registry.registerSegue(storyboard, "PVMFAOptionsViewController", "PVTOTPViewController", "PVTOTPViewController");
    // Each text serves as both segue name and destination, so home must use the exact scene
    // identifier, including _N for the two screens that open in a navigation stack.
    for (const auto* segue : {"PVTOTPViewController", "PVPWPrefController_N", "PVEditMFAViewController_N",
                              "PVAuthenticatorTableViewController"}) {
      registry.registerSegue(storyboard, "PVAuthHomeViewController", segue, segue);
    }
    scene("PVBottomSheetController", plain<PVBottomSheetController>());
    scene("PVLoginSafariViewController_N", inNavigation<PVLoginSafariViewController>());
    scene("PVNotificationsViewController", plain<PVNotificationsViewController>());
    scene("PVRecoveryViewController", plain<PVRecoveryViewController>());
    scene("PVRecoveryViewController_N", inNavigationOn("PVRecoveryViewController"));
    scene("PVBackupPhoneViewController", plain<PVBackupPhoneViewController>());
    scene("PVBackupOTPViewController", plain<PVBackupOTPViewController>());
    registry.registerSegue(storyboard, "PVRecoveryViewController", "PVBackupPhoneViewController",
                           "PVBackupPhoneViewController");
    registry.registerSegue(storyboard, "PVRecoveryViewController", "PVPassphraseViewController",
                           "PVPassphraseViewController");
    registry.registerSegue(storyboard, "PVBackupPhoneViewController", "PVBackupOTPViewController",
                           "PVBackupOTPViewController");
    scene("PVDevicesViewController", plain<PVDevicesViewController>());
    scene("PVSelectPrimaryViewController_N", presentedAs(ui::ModalPresentationStyle::overFullScreen, inNavigation<PVSelectPrimaryViewController>()));
    // The segue keeps the bare name while its destination is the _N scene, so the source screen
    // names the plain screen and the registry decides that it opens in a full-screen stack.
    registry.registerSegue(storyboard, "PVDevicesViewController", "PVSelectPrimaryViewController",
                           "PVSelectPrimaryViewController_N");
    // Home's segue of this name opens the sessions map.
    scene("PVSessionsViewController", plain<PVSessionsMapController>());
    // A sheet over the map, dragged down and away.
    scene("PVSessionListViewController",
          presentedAs(ui::ModalPresentationStyle::pageSheet, plain<PVSessionListViewController>()));
    registry.registerSegue(storyboard, "PVSessionsViewController", "PVSessionListViewController",
                           "PVSessionListViewController");
    registry.registerSegue(storyboard, "PVAuthHomeViewController", "PVDevicesViewController", "PVDevicesViewController");
    registry.registerSegue(storyboard, "PVAuthHomeViewController", "PVSessionsViewController", "PVSessionsViewController");
    // Recovery opens from home in a navigation stack, though the segue's name has no suffix. The
    // three segues registered for the bare recovery scene still apply, since the stack takes its
    // root from that scene.
    registry.registerSegue(storyboard, "PVAuthHomeViewController", "PVRecoveryViewController",
                           "PVRecoveryViewController_N");
    scene("PVAuthHomeAccountsController", plain<PVAuthHomeAccountsController>());
    scene("PVAuthHomeAccountsController_N", inNavigationOn("PVAuthHomeAccountsController"));
    registry.registerSegue(storyboard, "PVAuthHomeViewController", "PVAuthHomeAccountsController",
                           "PVAuthHomeAccountsController_N");
    // Leads to the same TOTP scene that home and the MFA options reach, but under the name this
    // class defines for it.
    registry.registerSegue(storyboard, "PVAuthHomeAccountsController", PVAuthHomeAccountsController::kTOTPSegue,
                           "PVTOTPViewController");
    scene("PVSettingsViewController", plain<PVSettingsViewController>());
    scene("PVEditProfileViewController", plain<PVEditProfileViewController>());
    scene("PVProfileImageViewController", plain<PVProfileImageViewController>());
    scene("PVProfileImageViewController_N", inNavigationOn("PVProfileImageViewController"));
    scene("PVGuestSigninViewController", plain<PVGuestSigninViewController>());
    scene("PVTabCoachViewController", plain<PVTabCoachViewController>());
    scene("PVOnboardingContainerViewController", plain<PVOnboardingContainerViewController>());
    // The identifier is read from the class, so code that asks for the scene through the same
    // constant stays in step with this line.
    scene(PVOnboardingViewController::kSceneIdentifier, plain<PVOnboardingViewController>());
    scene("PVUpgradeAnimationController", plain<PVUpgradeAnimationController>());
    scene(PVDIYContainerViewController::kSceneIdentifier, plain<PVDIYContainerViewController>());
    scene(PVDIYAnimationViewController::kSceneIdentifier, plain<PVDIYAnimationViewController>());
    scene("PVLottieViewController", plain<PVLottieViewController>());
    scene("PVLauncherViewController", plain<PVLauncherViewController>());
    scene("PVAppSearchViewController", plain<PVAppSearchViewController>());
    // The container is built from the two scenes registered just above. They are looked up when it
    // is made, so the order of these three lines does not matter to it.
    scene("PVContainerViewController", appsContainer());
    scene("PVAppDetailViewController", plain<PVAppDetailViewController>());
    // The detail page has two scenes: the bare one above, and this stack on it under the
    // launcher's own constant.
    scene(PVLauncherViewController::kDetailScene, inNavigationOn("PVAppDetailViewController"));
    scene("PVLauncherComingSoonViewController", plain<PVLauncherComingSoonViewController>());
    scene("PVPrivacyViewController", plain<PVPrivacyViewController>());
    scene("PVPersonaliseViewController", plain<PVPersonaliseViewController>());
    scene("PVGuestSettingsViewController", plain<PVGuestSettingsViewController>());
    scene("PVChangePasswordViewController", plain<PVChangePasswordViewController>());
    scene("PVChangePasswordViewController_N", inNavigationOn("PVChangePasswordViewController"));
    scene("PVSecurityPolicyViewController", plain<PVSecurityPolicyViewController>());
    scene("PVBackupCodeViewController", plain<PVBackupCodeViewController>());
    registry.registerSegue(storyboard, "PVAuthHomeViewController", "PVBackupCodeViewController",
                           "PVBackupCodeViewController");
    scene("PVSettingsRecoveryController", plain<PVSettingsRecoveryController>());
    // These destinations are also reached from other screens. A segue belongs to its source scene,
    // so each source needs its own registration even for the same name and destination.
    for (const char* next : {"PVPassphraseViewController", "PVBackupPhoneViewController", "PVBackupCodeViewController"}) {
      registry.registerSegue(storyboard, "PVSettingsRecoveryController", next, next);
    }
    // A further child of settings needs its own scene registered, and then its identifier in this
    // list, which names both the segue and the destination.
    for (const char* child : {"PVSecurityPolicyViewController", "PVPrivacyViewController",
                              "PVSettingsRecoveryController", "PVAccountChooserViewController"}) {
      registry.registerSegue(storyboard, "PVSettingsViewController", child, child);
    }
    // Set once for each storyboard, so both start with the same screen.
    registry.setInitialScene(storyboard, "PVInitialViewController");
  }
}

}  // namespace keyvant
