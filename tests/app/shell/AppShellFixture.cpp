/*
 * Drives the app delegate through a simulated launch inside a test and lets the test inspect what
 * came of it. The constructor puts the device state back to its defaults and builds the delegate
 * around a recorder that logs analytics calls as strings. A test then prepares the keychain,
 * defaults or accounts, calls launch, and reads the result through the window's root controller.
 * Much of the state touched here is shared by the whole process, so the destructor clears it again
 * in a fixed order.
 */
#include "tests/app/shell/AppShellFixture.h"

#include "app/AppProcessState.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/crypto/Hex.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/TabBarController.h"
#include "platform/images/ImageManager.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/web/WebAuthenticationSession.h"

namespace shelltest {

// The argument becomes part of the entry, so a verbose start is logged as
// "initializeWithVerbose:true" and a test can compare the whole string.
void RecordingAnalytics::initializeWithVerbose(bool verbose) {
  calls.push_back(std::string("initializeWithVerbose:") + (verbose ? "true" : "false"));
}
// A null theme leaves no entry, so finding "setTheme" in calls proves that a theme object was
// passed. The three theme setters below follow the same rule.
void RecordingAnalytics::setTheme(std::shared_ptr<keyvant::PVAnalyticsTheme> theme) {
  if (theme) calls.emplace_back("setTheme");
}
void RecordingAnalytics::setSettingsTheme(std::shared_ptr<keyvant::PVAnalyticsSettingsTheme> theme) {
  if (theme) calls.emplace_back("setSettingsTheme");
}
void RecordingAnalytics::setFeedbackTheme(std::shared_ptr<keyvant::PVAnalyticsFeedbackTheme> theme) {
  if (theme) calls.emplace_back("setFeedbackTheme");
}
void RecordingAnalytics::setUserConsentTheme(
    std::shared_ptr<keyvant::PVAnalyticsUserConsentScreenTheme> theme) {
  if (theme) calls.emplace_back("setUserConsentTheme");
}
// Only the request is logged. The block is never invoked, so no update answer reaches the app.
void RecordingAnalytics::checkForAppUpdate(UpdateInformation) { calls.emplace_back("checkForAppUpdate"); }

// The member initializer has already created analytics when this body runs, so the delegate and
// the test share one recorder.
AppShellFixture::AppShellFixture() {
  platform::device::DeviceProfile::reset();
  platform::notifications::UserNotificationCenter::current().reset();
  app = std::make_shared<keyvant::AppDelegate>(analytics);
  // Home opens the screens its flags ask for by segue; a plain screen stands in for one not built.
  auto& registry = platform::ui::StoryboardRegistry::shared();
  for (const auto* storyboard : {"Main", "PVIPad"}) {
    for (const std::string segue : {"PVDevicesViewController", "PVSessionsViewController"}) {
      if (registry.segueDestination(storyboard, "PVAuthHomeViewController", segue)) continue;
      registry.registerScene(storyboard, "StandIn" + segue,
                             [](const platform::ui::Storyboard&) { return std::make_shared<platform::ui::ViewController>(); });
      registry.registerSegue(storyboard, "PVAuthHomeViewController", segue, "StandIn" + segue);
    }
  }
}

// Waiting comes first, so that running work does not meet state that is already reset. Blocks
// still queued on the main loop are then dropped, and the window and delegate are released last.
AppShellFixture::~AppShellFixture() {
  waitUntilIdle();
  platform::RunLoop::main().discardPending();
  platform::auth::OwnerCheckPrompt::shared().reset();
  // A sign-in screen the test showed started a sheet: the next test's screens would find it up.
  platform::web::WebAuthenticationSession::reset();
  platform::NotificationCenter::defaultCenter().reset();
  // The next test starts the app as a new process does: the frameworks' state goes too, and their
  // listeners observe the centre emptied above again.
  keyvant::AppProcessState::forget();
  platform::notifications::UserNotificationCenter::current().reset();
  platform::images::ImageManager::shared().reset();
  platform::device::DeviceProfile::reset();
  appWindow.reset();
  app.reset();
}

void AppShellFixture::markInstalled() {
  platform::UserDefaults::standard().set(platform::PropertyValue("Keyvant"), "APP_NAME");
}

void AppShellFixture::setKeychainFlag(const std::string& key, bool value) {
  keyvant::KVKeyChainWrapper::setBool(value, key);
}

bool AppShellFixture::keychainFlag(const std::string& key) {
  return keyvant::KVKeyChainWrapper::boolForKey(key);
}

bool AppShellFixture::defaultsFlag(const std::string& key) {
  return platform::UserDefaults::standard().boolForKey(key);
}

// A flag still in the defaults answers true at once. Otherwise the root must be a tab bar whose
// first tab is a non-empty navigation stack, and the top screen is compared after the half second
// has passed. Any flag other than "showDevices" is checked as the sessions screen.
bool AppShellFixture::routedTo(const std::string& flag) {
  if (defaultsFlag(flag)) return true;
  const auto shell = std::dynamic_pointer_cast<platform::ui::TabBarController>(appRoot());
  const auto stack = shell && !shell->viewControllers().empty()
                         ? std::dynamic_pointer_cast<platform::ui::NavigationController>(shell->viewControllers().front())
                         : nullptr;
  if (!stack || stack->viewControllers().empty()) return false;
  advance(std::chrono::milliseconds(500));
  drainMain();
  const auto segue = flag == "showDevices" ? "PVDevicesViewController" : "PVSessionsViewController";
  const auto scene = platform::ui::StoryboardRegistry::shared().segueDestination("Main", "PVAuthHomeViewController", segue);
  const auto top = stack->topViewController();
  return scene && top && top->storyboardIdentifier() == *scene;
}

// The request must be gone from the defaults whatever the flag. A null or different flag ends the
// check there; only "showTPAScreen" goes on to require the tab at index 1.
void AppShellFixture::expectOnCodesTabWhenAsked(const char* flag) {
  EXPECT_FALSE(defaultsFlag("showTPAScreen"));
  if (!flag || std::string(flag) != "showTPAScreen") return;
  const auto shell = std::dynamic_pointer_cast<platform::ui::TabBarController>(appRoot());
  ASSERT_TRUE(shell);
  EXPECT_EQ(shell->selectedIndex(), 1u);
}

// Returns null without calling change when the handler has no such user. Otherwise the edit is
// saved before the same object is returned.
std::shared_ptr<keyvant::PVUser> AppShellFixture::editAccount(
    const std::string& kuid, const std::function<void(keyvant::PVUser&)>& change) {
  const auto user = keyvant::PVUserHandler::shared()->getUser(kuid);
  if (!user) return nullptr;
  change(*user);
  user->save();
  return user;
}

void AppShellFixture::installApp() {
  auto& application = platform::ui::Application::shared();
  application.setDelegate(app);
  // The push service hands this device the token its accounts were signed in with.
  application.setRemoteNotificationRegistrar([&application] {
    // The token is posted to the main queue, so it arrives after the registration call has
    // returned and only once that queue runs.
    platform::DispatchQueue::main()->async([&application] {
      application.handleDeviceToken(*platform::crypto::Hex::decode(servicestest::kPushToken));
    });
  });
  appWindow = std::make_shared<platform::ui::Window>();
  appWindow->setRootViewController(
      platform::ui::Storyboard::named("Main")->instantiateInitialViewController());
  app->setWindow(appWindow);
  appWindow->makeKeyAndVisible();
}

void AppShellFixture::launch(const nlohmann::json& options) {
  installApp();
  EXPECT_TRUE(platform::ui::Application::shared().launch(options));
  // The constructor emptied the notification centre, so a category found here was installed since
  // then.
  pumpUntil([] {
    return !platform::notifications::UserNotificationCenter::current().notificationCategories().empty();
  });
  drainMain();
}

std::shared_ptr<platform::ui::ViewController> AppShellFixture::appRoot() const {
  return appWindow ? appWindow->rootViewController() : nullptr;
}

std::shared_ptr<platform::ui::ViewController> AppShellFixture::presentedOverRoot() const {
  const auto root = appRoot();
  return root ? root->presentedViewController() : nullptr;
}

// A navigation controller with no screens is returned itself, and the result is null before
// installApp has made a window.
std::shared_ptr<platform::ui::ViewController> AppShellFixture::rootScreen() const {
  const auto root = appRoot();
  const auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(root);
  return navigation && !navigation->viewControllers().empty() ? navigation->viewControllers().front() : root;
}

// Signs in with the current code first, then strips the records that sign-in leaves, such as
// "PVUSER_1002" for kuid 1002, and empties the id list. Removing them before signIn would let it
// write them back. The plain keys set afterwards describe the old account.
void AppShellFixture::leavePreviousVersionAccount(const std::string& kuid) {
  // The previous version kept the sign-on items, which the tab shell's launch sync needs.
  signIn(kuid);
  const auto& configuration = servicestest::kConfiguration;
  keyvant::KVKeyChainWrapper::removeItemForKey("PVUSER_" + kuid, configuration.bundleService(),
                                               configuration.extnGroup());
  // This item is removed from the app group, while the user record above is removed from the
  // extension group; each removal has to name its own group.
  keyvant::KVKeyChainWrapper::removeItemForKey("KKeyvant_U0", configuration.bundleService(),
                                               configuration.appGroup());
  keyvant::PVUserHandler::storeKUIDsList({});
  setKeychainFlag("SignInComplted", true);
  keyvant::KVKeyChainWrapper::setString(kuid, "KUID");
  keyvant::KVKeyChainWrapper::setString("https://accounts.kelo.test", "accounts-server");
  keyvant::KVKeyChainWrapper::setString("Old User", "DISPLAY_NAME");
  keyvant::KVKeyChainWrapper::setString("old@kelo.test", "EMAILID");
  setKeychainFlag("PushSetupCompleted", true);
}

}  // namespace shelltest
