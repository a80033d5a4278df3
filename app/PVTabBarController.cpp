/*
 * Runs the tabbed shell of the signed-in app. Loading first applies the caller's preparation, then
 * sets up the search kit, picks the opening tab and starts a sync for the current account. When
 * the sync returns, it updates the device details, finishes a pending passphrase change and brings
 * the authenticator backup up to date. Callbacks hold the shell weakly, and those that follow a
 * sync also compare the account, since either may have changed in the meantime. Work on the home
 * screen goes through homeScreenOf and is skipped when that screen is not at the root of tab 0.
 */
#include "app/PVTabBarController.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "app/AppAssets.h"
#include "app/AppDelegate.h"
#include "app/ChangesUnderWay.h"
#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/Authenticator/PassphraseChange.h"
#include "app/KAnalyticsExtension.h"
#include "app/KeloSearchKitAuthImpl.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAuthHomeViewController.h"
#include "app/PVDeviceAPIHandler.h"
#include "app/PVSettingsViewController.h"
#include "app/PVUIUtil.h"
#include "app/PVUtil.h"
#include "app/UIViewControllerExtension.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/View.h"
#include "search_ui/KSDynamicColor.h"
#include "search_ui/KSFontConfig.h"
#include "search_ui/KSNavigationbarConfig.h"
#include "search_ui/KSThemeConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;
using searchkit::KSDynamicColor;

constexpr double kSearchFontSize = 12;
constexpr double kSearchTitleFontSize = 16;
constexpr const char* kSearchCustomisationList = "SearchKitCustomization.plist";

// The event of each tab, by index.
constexpr std::array kTabEvents = {
    KAEventType::MAIN_TABS_TPA_TAB_CLICKED, KAEventType::MAIN_TABS_AUTH_HOME_TAB_CLICKED,
    KAEventType::MAIN_TABS_NOTIFICATIONS_TAB_CLICKED, KAEventType::MAIN_TABS_SETTINGS_TAB_CLICKED};

// The fallback keeps the theme usable when the asset catalogue has no colour of that name.
ui::Color assetColor(const std::string& name, const ui::Color& fallback) {
  return ui::Color::named(name).value_or(fallback);
}

// Fills both variants of the dynamic colour alike, so the search screens do not change colour
// between them.
KSDynamicColor both(const ui::Color& color) { return KSDynamicColor(color, color); }

// Only the name leaves this function; the size is there because a font cannot be requested without
// one.
std::string fontName(const std::string& name) { return AppAssets::font(name, kSearchFontSize).fontName(); }

std::shared_ptr<searchkit::KSFontConfig> searchFonts() {
  auto fonts = std::make_shared<searchkit::KSFontConfig>();
  fonts->regularFontName = fontName("NunitoSans-Regular");
  fonts->boldFontName = fontName("NunitoSans-Bold");
  fonts->lightFontName = fontName("NunitoSans-Light");
  fonts->mediumBoldFontName = fontName("NunitoSans-Medium");
  fonts->thinFontName = fontName("NunitoSans-Thin");
  return fonts;
}

std::shared_ptr<searchkit::KSNavigationbarConfig> searchNavigationBar() {
  const auto title = assetColor("PVDarkTitle", ui::Color::darkText());
  auto bar = std::make_shared<searchkit::KSNavigationbarConfig>();
  bar->setBackButtonAvailability(true);
  bar->setIsLightStatusbarStyle(true);
  bar->setNavigationBarButtonTintColor(title);
  bar->setNavigationBarTintColor(both(assetColor("PVDefaultBG", ui::Color::white())));
  bar->setNavigationBarTranslucent(true);
  bar->setNavigationTitleFont(AppAssets::font("NunitoSans-SemiBold", kSearchTitleFontSize));
  bar->setNavigationTitleColor(title);
  return bar;
}

std::shared_ptr<searchkit::KSThemeConfig> searchTheme() {
  const auto background = both(assetColor("PVDefaultBG", ui::Color::white()));
  const auto title = both(assetColor("PVDarkTitle", ui::Color::darkText()));
  const auto accent = both(assetColor("PVPink", ui::Color::systemPurple()));
  auto theme = std::make_shared<searchkit::KSThemeConfig>();
  theme->viewBackgroundColor = background;
  theme->titleTextColor = title;
  theme->subtitleTextColor = title;
  theme->CardViewbackgroundColor = background;
  theme->buttonTintColor = accent;
  theme->iconTintColor = accent;
  theme->separatorLineColor = accent;
  theme->tabBarSelectedTabTextColor = both(ui::Color::white());
  theme->tabBarNonSelectedTabTextColor = title;
  theme->tabBarSelectionIndicatorColor = accent;
  return theme;
}

// The home screen when tab 0 is a navigation stack that starts with it.
std::shared_ptr<PVAuthHomeViewController> homeScreenOf(const ui::TabBarController& shell) {
  const auto& tabs = shell.viewControllers();
  const auto stack =
      tabs.empty() ? nullptr : std::dynamic_pointer_cast<ui::NavigationController>(tabs.front());
  // Both tests must come before front(), which is undefined on an empty list.
  if (!stack || stack->viewControllers().empty()) return nullptr;
  return std::dynamic_pointer_cast<PVAuthHomeViewController>(stack->viewControllers().front());
}

// A null screen counts as holding nothing, so callers can pass a cast or a locked pointer
// untested.
bool holdsInput(const std::shared_ptr<ui::ViewController>& screen) { return screen && screen->holdsUnsentInput(); }

}  // namespace

void PVTabBarController::loadView() {
  // Before the tabs' screens load: they read what the way in asked.
  if (const auto prepare = std::exchange(prepareOnLoad, nullptr)) prepare(*this);
  ui::TabBarController::loadView();
}

void PVTabBarController::viewDidLoad() {
  ui::TabBarController::viewDidLoad();
  view()->setNeedsLayout();
  view()->layoutIfNeeded();
  initialiseSearchSDK();
  const auto self = sharedAs<PVTabBarController>();
  searchkit::KeloSearchKit::sharedInstance()->setOriSearchDelegate(self);
  setDelegate(self);

  // The selections from here on overwrite one another, so the last that applies wins:
  // showAuthHome, then the showTPAScreen flag, then notifications, settings and home. With
  // showNotificationsScreen and showAuthHome both set, the shell opens on home.
  if (showNotificationsScreen) {
    setSelectedIndex(kNotificationsTab);
  } else if (showSettingsScreen) {
    setSelectedIndex(kSettingsTab);
  } else {
    setSelectedIndex(kHomeTab);
  }
  // The flag is taken even when showAuthHome then moves the selection back to home.
  if (PVUIUtil::takeFlag("showTPAScreen")) setSelectedIndex(kAuthenticatorTab);
  tabBar()->setUnselectedItemTintColor(ui::Color::named("PVTabUnselectedColor"));
  if (showAuthHome) setSelectedIndex(kHomeTab);

  if (const auto app = AppDelegate::current()) {
    // Remembered now so that the callbacks can tell whether the account they were started for is
    // still the current one.
    const auto kuid = ChangesUnderWay::currentKuid();
    app->launchSync(kuid, [weak = std::weak_ptr<PVTabBarController>(self), kuid] {
      // Gives null if the account has changed or the shell is gone. Only the device update and the
      // toast depend on it; finishing the passphrase change and the backup step below run
      // regardless.
      const auto shell = [weak, kuid] { return PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr; };
      if (const auto shown = shell()) shown->checkAndUpdateDeviceDetails();
      // A passphrase change the app's end or a sign-out cut short, with the server's passphrase time
      // of the account synced now known.
      PassphraseChange::finishPending(kuid, [shell](const std::string& message, bool finished) {
        if (const auto shown = shell()) UIViewControllerExtension::showToast(shown, message, finished);
      });
      AuthenticatorDataHandler::shared()->bringBackupToCurrentForm();
    });
  }
}

void PVTabBarController::viewWillAppear(bool animated) {
  ui::TabBarController::viewWillAppear(animated);
  setNeedsStatusBarAppearanceUpdate();
}

void PVTabBarController::initialiseSearchSDK() {
  // Without photo scopes the kit is never initialised from here and nothing is prefetched.
  if (!PVUtil::shared()->appConfig().hasPhotoScopes()) return;
  auto config = std::make_shared<searchkit::SearchKitConfig>();
  config->setFontConfig(searchFonts());
  config->setSearchKitNavigationBarConfig(searchNavigationBar());
  config->setSearchKitThemeConfig(searchTheme());
  config->setSearchKitThemeColor(assetColor("PVPink", ui::Color::systemPurple()));
  config->setAuthAdapter(std::make_shared<KeloSearchKitAuthImpl>());
  config->setPListFileNameForSearchKit(kSearchCustomisationList);

  const auto searchKit = searchkit::KeloSearchKit::sharedInstance();
  searchKit->setSuggestionNavColorAsThemeColor(false);
  // The configuration is moved away here, so every setting has to be made on it before this call.
  searchKit->initialize(std::move(config), searchkit::SearchKitBuildType::release);
  searchKit->prefetchSearchWidgetData();
}

// Brings the device's details up to date for the current user and refreshes the home screen
// afterwards. It runs as a chain: claim the change, show the loading state, send the update, sync
// again, then refresh. If no update is required it goes straight to the refresh.
void PVTabBarController::checkAndUpdateDeviceDetails() {
  const auto user = PVUserHandler::shared()->getCurrentUser();
  if (!user) return;
  const auto devices = PVDeviceAPIHandler::shared();
  if (!devices->isUpdateRequired(*user)) return updateHomeScreen();
  // Sent once for the account, by whichever shell asked first.
  auto change = PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::deviceDescription(user->kuid), nullptr);
  // No change object means the update is already claimed, so this shell shows no loading state and
  // sends nothing.
  if (!change) return;

  showHomeLoading();
  ui::Application::shared().setNetworkActivityIndicatorVisible(true);
  devices->updateDeviceIfNeeded(*change, [weak = std::weak_ptr<PVTabBarController>(sharedAs<PVTabBarController>()),
                                          change](std::optional<platform::Error> error, const std::string& kuid) {
    // Ended before anything else and whatever the outcome, even if the shell is gone; otherwise
    // the account's claim would outlast the request.
    change->end();
    ui::Application::shared().setNetworkActivityIndicatorVisible(false);
    if (const auto shell = weak.lock()) {
      // The exchange leaves the member empty, so the same loading screen is not removed a second
      // time later.
      PVUIUtil::shared()->removeLoadingScreen(std::exchange(shell->homeLoading_, {}));
    }
    // After a failure there is no new sync and the home screen keeps its present state.
    if (error) {
      platform::Console::log("Device update failed: " + error->description());
      return;
    }
    if (const auto app = AppDelegate::current()) {
      app->launchSync(kuid, [weak, kuid] {
        // The account may have changed during the update or the sync, and the refresh must not be
        // made on behalf of the former one.
        const auto shell = PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr;
        if (shell) shell->updateHomeScreen();
      });
    }
  });
}

void PVTabBarController::showHomeLoading() {
  // Queued on the main queue, so the shell and its home screen are looked up only when the block
  // runs and may be missing by then.
  platform::DispatchQueue::main()->async(
      [weak = std::weak_ptr<PVTabBarController>(sharedAs<PVTabBarController>())] {
        const auto shell = weak.lock();
        if (const auto home = shell ? homeScreenOf(*shell) : nullptr) {
          // The new loading screen is shown and stored first, then the one it replaces is removed,
          // so the member holds at most one and none is left without an owner.
          PVUIUtil::shared()->removeLoadingScreen(
              std::exchange(shell->homeLoading_, PVUIUtil::shared()->showLoadingScreen(home->view())));
        }
      });
}

void PVTabBarController::updateHomeScreen() {
  platform::DispatchQueue::main()->async(
      [weak = std::weak_ptr<PVTabBarController>(sharedAs<PVTabBarController>())] {
        const auto shell = weak.lock();
        if (const auto home = shell ? homeScreenOf(*shell) : nullptr) home->setModeSetupView();
      });
}

// Returns every tab to its first screen and empties the settings container. The result tells
// whether any closed screen held unsent input; the first screens stay and are not asked.
bool PVTabBarController::closeFormerAccountsScreens() {
  bool inputLost = false;
  for (const auto& tab : viewControllers()) {
    // A tab that is not a navigation stack is its own first screen.
    auto first = tab;
    if (const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tab)) {
      const auto screens = stack->viewControllers();
      // Also protects begin() + 1 and front() below, which need at least one screen.
      if (screens.empty()) continue;
      // Asked before the pop, while the screens are still on the stack. With a stack of root, A
      // and B, only A and B are checked. The earlier result is combined last, so a later tab
      // without input cannot reset it to false.
      inputLost = std::any_of(screens.begin() + 1, screens.end(), holdsInput) || inputLost;
      first = screens.front();
      if (screens.size() > 1) stack->popToRootViewController(false);
    }
    if (const auto settings = std::dynamic_pointer_cast<PVSettingsViewController>(first)) {
      // The child must be asked before it is closed, because the container no longer has it
      // afterwards. With nothing embedded the pointer is null and counts as no input.
      inputLost = holdsInput(settings->embeddedChild()) || inputLost;
      settings->closeEmbeddedChild();
    }
  }
  return inputLost;
}

void PVTabBarController::showSettings() { setSelectedIndex(kSettingsTab); }

void PVTabBarController::didSelect(ui::TabBarController& tabBarController,
                                   const std::shared_ptr<ui::ViewController>&) {
  const auto index = tabBarController.selectedIndex();
  // The index may be absent, and one beyond the table has no event, so both cases are left
  // untracked.
  if (index && *index < kTabEvents.size()) KAnalytics::trackEvent(kTabEvents[*index]);
}

void PVTabBarController::setUpMFAOnHome() {
  const auto home = homeScreenOf(*this);
  // Without a home screen the method stops before switching tabs, so the user stays where they
  // are.
  if (!home) return;
  setSelectedIndex(kHomeTab);
  // Screens above home are dropped without animation before the setup starts, so it begins with
  // home on top of its stack.
  if (const auto stack = home->navigationController()) stack->popToRootViewController(false);
  home->setUpMFAForCurrentAccount();
}

void PVTabBarController::openSavedSearch(const std::string& created) {
  const auto home = homeScreenOf(*this);
  if (!home) return;
  setSelectedIndex(kHomeTab);
  // The home screen is handed over as the screen to open the search from, which is why its tab is
  // selected first.
  searchkit::KeloSearchKit::sharedInstance()->openSearchUI(created, home);
}

void PVTabBarController::oriSearchKitPerformScopeEnhancement() { PVUtil::shared()->enhanceScopes(); }

void PVTabBarController::didShow(ui::NavigationController&,
                                 const std::shared_ptr<ui::ViewController>& controller, bool) {
  // The controller may be null, in which case nothing is logged.
  if (controller) platform::Console::log("Showing " + controller->displayName());
}

}  // namespace keyvant
