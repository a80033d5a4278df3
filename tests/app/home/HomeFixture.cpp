/*
 * Brings up the home screen inside its tab bar for tests and takes it down afterwards. showHome
 * has to run before redrawWith, which uses the home pointer it sets.
 */
#include "tests/app/home/HomeFixture.h"

#include "app/UIStoryboardExtension.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace hometest {

HomeFixture::~HomeFixture() {
  // Coach marks and any presented screen go first, so the final settle runs out the work that
  // closing them queued.
  if (home) home->coachMarksController->stop();
  if (appWindow && appWindow->rootViewController() &&
      appWindow->rootViewController()->presentedViewController()) {
    appWindow->rootViewController()->dismiss(false);
  }
  settle();
}

std::shared_ptr<keyvant::PVAuthHomeViewController> HomeFixture::showHome() {
  shell = keyvant::UIStoryboardExtension::instantiate<keyvant::PVTabBarController>("PVTabBarController");
  appWindow->setRootViewController(shell);
  appWindow->makeKeyAndVisible();
  const auto stack =
      std::dynamic_pointer_cast<platform::ui::NavigationController>(shell->viewControllers().front());
  home = std::dynamic_pointer_cast<keyvant::PVAuthHomeViewController>(stack->viewControllers().front());
  settle();
  // Stopped only after settling, so coach marks that started while home came up are ended too.
  if (home) home->coachMarksController->stop();
  return home;
}

void HomeFixture::settle() {
  EXPECT_TRUE(waitUntilIdle());
  drainMain();
}

void HomeFixture::redrawWith(const std::string& kuid, const std::function<void(keyvant::PVUser&)>& change) {
  editAccount(kuid, change);
  home->setModeSetupView();
  settle();
}

std::size_t HomeFixture::photoRequests() { return requestsTo("GET", "/api/v1/user/self/photo").size(); }

}  // namespace hometest
