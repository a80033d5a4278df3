/*
 * Gives the kit its view of the running application: the key window, the topmost presented screen,
 * whether a screen can present, and the opening of links. The lookups start from
 * sharedApplication, which may be null, and pass that on as a null result, so callers must check
 * what they get.
 */
#include "KAnalytics/BugSquashKit/KBugSquashKitUIApplication.h"

#include <nlohmann/json.hpp>

#include "KAnalytics/common/KAnalyticsUIApplication.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Application.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace kanalytics {

KBugSquashKitUIApplication& KBugSquashKitUIApplication::getInstance() {
  static KBugSquashKitUIApplication application;
  return application;
}

platform::ui::Application* KBugSquashKitUIApplication::sharedApplication() {
  return KAnalyticsUIApplication::sharedApplication();
}

// From system version 13 on, an application that is merely inactive also yields null, and code
// built on this, such as the kit's screenshot, then finds no window.
std::shared_ptr<platform::ui::Window> KBugSquashKitUIApplication::keyWindow() {
  auto* application = sharedApplication();
  if (!application) return nullptr;
  // The app's one scene is foreground-active only while the application is active.
  if (platform::ui::SystemVersion::isAtLeast(13) &&
      application->applicationState() != platform::ui::ApplicationState::active)
    return nullptr;
  return application->keyWindow();
}

// Follows the chain of presented screens from the root: if the root presents A and A presents B,
// the result is B.
std::shared_ptr<platform::ui::ViewController> KBugSquashKitUIApplication::topPresentedViewController() {
  auto* application = sharedApplication();
  if (!application || application->applicationState() == platform::ui::ApplicationState::background) return nullptr;
  const auto window = keyWindow();
  auto top = window ? window->rootViewController() : nullptr;
  while (top && top->presentedViewController()) top = top->presentedViewController();
  return top;
}

bool KBugSquashKitUIApplication::canPresentFromViewController(
    const std::shared_ptr<platform::ui::ViewController>& controller) {
  // A screen on its way in or out has a transition running.
  return controller && !controller->transitionCoordinator();
}

// Does nothing, and reports nothing, when there is no application, the text does not parse as a
// URL, or no installed application handles it. The empty object means no extra options.
void KBugSquashKitUIApplication::ka_openURL(const std::string& url) {
  auto* application = sharedApplication();
  const auto address = platform::URL::make(url);
  if (application && address && application->canOpenURL(*address)) application->open(*address, nlohmann::json::object());
}

}  // namespace kanalytics
