/*
 * Takes an installed app from its description to a shown window and a finished launch. The order
 * matters: delegate and window are in place before the launch call, so the app's start-up code can
 * use both.
 */
#include "deviceshell/AppLauncher.h"

#include <nlohmann/json.hpp>

#include "platform/net/URLSession.h"
#include "platform/notifications/RemoteNotificationRegistrar.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace deviceshell {
namespace {

std::shared_ptr<platform::ui::ViewController> firstScreen(const InstalledApp& app) {
  const auto storyboard =
      app.mainStoryboard ? platform::ui::Storyboard::named(*app.mainStoryboard) : std::nullopt;
  auto initial = storyboard ? storyboard->instantiateInitialViewController() : nullptr;
  // An app without a storyboard, or whose storyboard gives no initial screen, gets a plain view
  // controller, so the window is not left without a root.
  return initial ? initial : std::make_shared<platform::ui::ViewController>();
}

}  // namespace

std::shared_ptr<platform::ui::Window> AppLauncher::launch(const InstalledApp& app,
                                                          const nlohmann::json& launchOptions) {
  platform::net::URLSession::removeAbandonedDownloads();
  auto& application = platform::ui::Application::shared();
  application.setDelegate(app.delegate);
  platform::notifications::RemoteNotificationRegistrar::install(application);

  auto window = std::make_shared<platform::ui::Window>();
  window->setRootViewController(firstScreen(app));
  // Optional: an app that gives no setter still has its window shown below.
  if (app.setWindow) app.setWindow(window);
  // Shown before launch, so that the app finds it among the application's windows while it starts.
  window->makeKeyAndVisible();

  application.launch(launchOptions);
  return window;
}

}  // namespace deviceshell
