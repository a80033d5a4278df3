#include "KAnalytics/common/KAnalyticsUIApplication.h"

#include <functional>
#include <utility>

#include "KAnalytics/common/KAEngine.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/SystemVersion.h"

namespace kanalytics {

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

}  // namespace kanalytics
