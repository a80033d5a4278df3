#include "KAnalytics/common/KAnalyticsUIApplication.h"

#include <functional>
#include <utility>

#include "KAnalytics/common/KAEngine.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/SystemVersion.h"

namespace kanalytics {
namespace {

std::shared_ptr<platform::ui::ViewController> keyWindowRoot() {
  const auto window = platform::ui::Application::shared().keyWindow();
  return window ? window->rootViewController() : nullptr;
}

std::shared_ptr<platform::ui::ViewController> topVisible(std::shared_ptr<platform::ui::ViewController> screen) {
  if (auto presented = screen->presentedViewController()) return topVisible(std::move(presented));
  if (const auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(screen)) {
    if (auto top = navigation->topViewController()) return topVisible(std::move(top));
  }
  if (const auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(screen)) {
    if (auto selected = tabs->selectedViewController()) return topVisible(std::move(selected));
  }
  return screen;
}

}  // namespace

KAnalyticsUIApplication& KAnalyticsUIApplication::getInstance() {
  static KAnalyticsUIApplication application;
  return application;
}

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
  std::vector<std::pair<const char*, void (KAEngine::*)()>> registered(std::begin(handlers), std::end(handlers));
  if (platform::ui::SystemVersion::isAtLeast(13)) {
    registered.emplace_back(Application::kSceneWillEnterForegroundNotification, &KAEngine::sceneWillEnterForeground);
    registered.emplace_back(Application::kSceneDidEnterBackgroundNotification, &KAEngine::sceneDidEnterBackground);
  }
  std::vector<platform::NotificationToken> observations;
  for (const auto& [name, handler] : registered) {
    observations.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, nullptr, [&engine, handler](const platform::Notification&) { (engine.*handler)(); }));
  }
  std::lock_guard lock(mutex_);
  observations_.swap(observations);
}

void KAnalyticsUIApplication::stopListeners() {
  std::vector<platform::NotificationToken> ended;
  std::lock_guard lock(mutex_);
  ended.swap(observations_);
}

std::shared_ptr<platform::ui::ViewController> KAnalyticsUIApplication::getTopMostController() {
  if (platform::ui::Application::shared().applicationState() == platform::ui::ApplicationState::background)
    return nullptr;
  auto root = keyWindowRoot();
  return root ? topVisible(std::move(root)) : nullptr;
}

std::shared_ptr<platform::ui::ViewController> KAnalyticsUIApplication::topMostPresentedController() {
  auto screen = keyWindowRoot();
  while (screen) {
    auto presented = screen->presentedViewController();
    if (!presented) break;
    screen = std::move(presented);
  }
  return screen;
}

}  // namespace kanalytics
