/*
 * Ties the analytics engine to the application's life cycle and finds the screens the SDK works
 * on. Notifications from the platform's centre are turned into calls of the engine's member
 * functions, and the tokens that keep those registrations are held in one mutex-guarded set, which
 * a new registration replaces as a whole. The screen lookups start at the key window's root
 * controller and walk down through presented screens and containers, giving null where the walk
 * ends in nothing. The lookups that read the root test for the background first and give null
 * there, or the stored flag in the case of the analytics screen check.
 */
#include "KAnalytics/common/KAnalyticsUIApplication.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <utility>

#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/iOS/Alerts/KACustomAlertController.h"
#include "KAnalytics/iOS/Alerts/KACustomNavigationController.h"
#include "KAnalytics/iOS/KAnalyticsPIIManagerController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/SystemVersion.h"

namespace kanalytics {
namespace {

bool inBackground() {
  return platform::ui::Application::shared().applicationState() == platform::ui::ApplicationState::background;
}

// Null without a key window. Callers here test inBackground() beforehand, because keyWindow()
// refuses a background application only from system version 13 on.
std::shared_ptr<platform::ui::ViewController> keyWindowRoot() {
  const auto window = KAnalyticsUIApplication::keyWindow();
  return window ? window->rootViewController() : nullptr;
}

// A pager keeps the pages beside the one shown as children too: those lie in its view, outside its
// bounds. A child whose view is not placed in its parent's is not known to be out of sight: the
// platform tells a new child it appeared before its view is added, and a panel may lie over its
// parent from a view further up.
bool outOfSight(const platform::ui::ViewController& child, const platform::ui::ViewController& parent) {
  const auto page = child.viewIfLoaded();
  const auto frame = parent.viewIfLoaded();
  if (!page || !frame || !page->isDescendant(*frame)) return false;
  // Both frames are taken in window coordinates, so they can be compared however deep the page
  // lies in its parent. With a parent spanning x 0 to 400, a page at 800 to 1200 does not meet it
  // and counts as out of sight, while one at 300 to 700 is still partly shown and counts as
  // visible.
  return page->isHidden() || !page->frameInWindow().intersects(frame->frameInWindow());
}

// The last child not out of sight; the last child when all are.
std::shared_ptr<platform::ui::ViewController> lastChildShown(const platform::ui::ViewController& parent) {
  // The list must not be empty, since the fallback takes its back(); topVisibleViewController
  // checks that before calling.
  const auto& children = parent.children();
  // Searches from the back, so with children A, B, C and C lying beside the parent's bounds, B is
  // found. Null entries are passed over before being dereferenced.
  const auto shown = std::find_if(children.rbegin(), children.rend(), [&parent](const auto& child) {
    return child && !outOfSight(*child, parent);
  });
  return shown == children.rend() ? children.back() : *shown;
}

}  // namespace

KAnalyticsUIApplication& KAnalyticsUIApplication::getInstance() {
  static KAnalyticsUIApplication application;
  return application;
}

// The engine is captured by reference in the observers, so it must outlive them or stopListeners()
// must run first.
void KAnalyticsUIApplication::startListeners(KAEngine& engine) {
  using Application = platform::ui::Application;
  const std::pair<const char*, void (KAEngine::*)()> handlers[] = {
      {Application::kDidFinishLaunchingNotification, &KAEngine::applicationDidFinishLaunching},
      {Application::kWillResignActiveNotification, &KAEngine::applicationWillResignActive},
      {Application::kDidBecomeActiveNotification, &KAEngine::applicationDidBecomeActive},
      {Application::kWillTerminateNotification, &KAEngine::appWillTerminate},
      {Application::kDidReceiveMemoryWarningNotification, &KAEngine::didRecieveMemoryWarning},
      {Application::kDidEnterBackgroundNotification, &KAEngine::applicationDidEnterBackground},
      {Application::kWillEnterForegroundNotification, &KAEngine::applicationWillEnterForeground},
  };
  std::vector<Listener> registered(std::begin(handlers), std::end(handlers));
  // The scene notifications come on top of the application ones, which stay registered on these
  // versions too.
  if (platform::ui::SystemVersion::isAtLeast(13)) {
    registered.emplace_back(Application::kSceneWillEnterForegroundNotification, &KAEngine::sceneWillEnterForeground);
    registered.emplace_back(Application::kSceneDidEnterBackgroundNotification, &KAEngine::sceneDidEnterBackground);
  }
  listen(engine, registered);
}

// A later startListeners() replaces this single registration instead of adding to it, so the
// launch handler does not stay registered twice.
void KAnalyticsUIApplication::listenForLaunchOnly(KAEngine& engine) {
  listen(engine, {{platform::ui::Application::kDidFinishLaunchingNotification, &KAEngine::applicationDidFinishLaunching}});
}

void KAnalyticsUIApplication::listen(KAEngine& engine, const std::vector<Listener>& listeners) {
  delegate_ = &engine;
  // The new observers are registered before the old set is given up, and without holding the
  // mutex.
  std::vector<platform::NotificationToken> observations;
  for (const auto& [name, handler] : listeners) {
    observations.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, nullptr, [&engine, handler = handler](const platform::Notification&) { (engine.*handler)(); }));
  }
  // The mutex covers just the swap. The former tokens are now in the local vector, which was
  // declared before the lock and so is destroyed after it is released: whatever a token does on
  // its end runs outside the mutex.
  std::lock_guard lock(mutex_);
  observations_.swap(observations);
}

void KAnalyticsUIApplication::stopListeners() {
  // Must stay declared above the lock: locals are destroyed in reverse order, so the mutex is
  // released before the tokens end. A second call swaps two empty vectors and changes nothing.
  std::vector<platform::NotificationToken> ended;
  std::lock_guard lock(mutex_);
  ended.swap(observations_);
}

// Null inside an app extension, so callers have to test the result.
platform::ui::Application* KAnalyticsUIApplication::sharedApplication() {
  if (KAFileManager::sharedInstance().isAppExtension()) return nullptr;
  return &platform::ui::Application::shared();
}

std::shared_ptr<platform::ui::Window> KAnalyticsUIApplication::keyWindow() {
  auto& application = platform::ui::Application::shared();
  // The app's one scene is in the foreground, active or not, unless the application is in the
  // background.
  if (platform::ui::SystemVersion::isAtLeast(13) &&
      application.applicationState() == platform::ui::ApplicationState::background)
    return nullptr;
  return application.keyWindow();
}

// Follows only the chain of presented screens from the root, without entering containers; with
// nothing presented the root itself is the answer. getTopMostController() is the one that goes
// down into tabs, stacks and children.
std::shared_ptr<platform::ui::ViewController> KAnalyticsUIApplication::topPresentedViewController() {
  if (inBackground()) return nullptr;
  auto top = keyWindowRoot();
  while (top && top->presentedViewController()) top = top->presentedViewController();
  return top;
}

bool KAnalyticsUIApplication::canPresentFromViewController(
    const std::shared_ptr<platform::ui::ViewController>& controller) {
  // A screen on its way in or out has a transition running.
  return controller && !controller->transitionCoordinator();
}

std::shared_ptr<platform::ui::ViewController> KAnalyticsUIApplication::getAnalyticSettingsController() {
  auto& registry = platform::ui::StoryboardRegistry::shared();
  // The SDK's storyboard is its own: registered on first use, again after a reset.
  if (!registry.sceneFactory(KAnalyticsPIIManagerController::kStoryboard, KAnalyticsPIIManagerController::kSceneIdentifier)) {
    registry.registerScene(KAnalyticsPIIManagerController::kStoryboard, KAnalyticsPIIManagerController::kSceneIdentifier,
                           [](const platform::ui::Storyboard&) { return std::make_shared<KAnalyticsPIIManagerController>(); });
  }
  const auto storyboard = platform::ui::Storyboard::named(KAnalyticsPIIManagerController::kStoryboard);
  return storyboard ? storyboard->instantiateViewController(KAnalyticsPIIManagerController::kSceneIdentifier) : nullptr;
}

void KAnalyticsUIApplication::openPIIManagerControllerWithNavigationController(
    const std::shared_ptr<platform::ui::NavigationController>& navigation) {
  // A given navigation wins over the one searched for; when neither exists, no settings screen is
  // created.
  const auto target = navigation ? navigation : navigationController();
  if (target) target->pushViewController(getAnalyticSettingsController(), true);
}

std::shared_ptr<platform::ui::NavigationController> KAnalyticsUIApplication::navigationController() {
  if (inBackground()) return nullptr;
  const auto root = keyWindowRoot();
  return root ? topViewControllerWithRootViewController(root) : nullptr;
}

// Finds the navigation controller to push on. A split view leads to its last column and a tab bar
// to its selected tab, each resolved again by the same rules. For a root of tabs whose selected
// tab is a navigation controller, that controller is returned at the second step.
std::shared_ptr<platform::ui::NavigationController> KAnalyticsUIApplication::topViewControllerWithRootViewController(
    const std::shared_ptr<platform::ui::ViewController>& rootViewController) {
  if (!rootViewController) return nullptr;
  if (const auto split = std::dynamic_pointer_cast<platform::ui::SplitViewController>(rootViewController)) {
    const auto& columns = split->children();
    return columns.empty() ? nullptr : topViewControllerWithRootViewController(columns.back());
  }
  if (const auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(rootViewController))
    return topViewControllerWithRootViewController(tabs->selectedViewController());
  // Tested before presented screens, so a navigation controller is returned even while it presents
  // something.
  if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(rootViewController))
    return navigation;
  if (const auto presented = rootViewController->presentedViewController())
    return topViewControllerWithRootViewController(presented);
  // A plain screen with nothing presented answers with the navigation controller that holds it,
  // which may be none. Its children are not searched.
  return rootViewController->navigationController();
}

// The first tint set wins: the bar of the navigation in use, then the app-wide navigation bar
// appearance, then that of the tab bar. The result is empty when none of the three is set.
std::optional<platform::ui::Color> KAnalyticsUIApplication::primaryColor() {
  if (const auto navigation = navigationController()) {
    if (const auto& tint = navigation->navigationBar()->barTintColor()) return tint;
  }
  if (const auto& tint = platform::ui::NavigationBar::appearance().barTintColor) return tint;
  return platform::ui::TabBar::appearance().barTintColor;
}

std::vector<std::shared_ptr<platform::ui::ViewController>> KAnalyticsUIApplication::navigationStack(
    const std::shared_ptr<platform::ui::NavigationController>& navigation) {
  if (!navigation) return {};
  return navigation->viewControllers();
}

bool KAnalyticsUIApplication::isAnalyticsScreenActive() {
  // No window is looked at in the background, so the flag kept on the shared instance answers
  // instead.
  if (inBackground()) return getInstance().analyticsScreenIsActive();
  if (std::dynamic_pointer_cast<KACustomNavigationController>(topPresentedViewController())) return true;
  // The alert counts when it is the root of the key window, not when it is presented over another
  // screen.
  return std::dynamic_pointer_cast<KACustomAlertController>(keyWindowRoot()) != nullptr;
}

void KAnalyticsUIApplication::ka_openURL(const std::string& url) { ka_openURL(url, nlohmann::json::object(), {}); }

// The options and the completion handler are ignored: the handler is never called, and an address
// that cannot be parsed or opened is dropped silently.
void KAnalyticsUIApplication::ka_openURL(const std::string& url, const nlohmann::json& /*options*/,
                                         const std::function<void(bool)>& /*completionHandler*/) {
  auto& application = platform::ui::Application::shared();
  const auto address = platform::URL::make(url);
  if (address && application.canOpenURL(*address)) application.open(*address, nlohmann::json::object());
}

std::shared_ptr<platform::ui::ViewController> KAnalyticsUIApplication::getTopMostController() {
  if (inBackground()) return nullptr;
  return topVisibleViewController(keyWindowRoot());
}

// Goes down one level per call until a screen has neither a presented screen nor children. Tabs
// showing a navigation stack lead to the selected tab, then to the stack's visible screen, then to
// whatever that one presents or contains. An empty split view or a missing selection ends in null.
std::shared_ptr<platform::ui::ViewController> KAnalyticsUIApplication::topVisibleViewController(
    const std::shared_ptr<platform::ui::ViewController>& controller) {
  if (!controller) return nullptr;
  if (const auto split = std::dynamic_pointer_cast<platform::ui::SplitViewController>(controller)) {
    const auto& children = split->children();
    return topVisibleViewController(children.empty() ? nullptr : children.back());
  }
  if (const auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(controller))
    return topVisibleViewController(tabs->selectedViewController());
  if (const auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(controller))
    return topVisibleViewController(navigation->visibleViewController());
  // A presented screen goes before the children, since it lies over them.
  if (auto presented = controller->presentedViewController()) return topVisibleViewController(presented);
  if (!controller->children().empty()) return topVisibleViewController(lastChildShown(*controller));
  return controller;
}

}  // namespace kanalytics
