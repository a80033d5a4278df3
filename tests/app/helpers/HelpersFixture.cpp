/*
 * Sets up the app environment for the helper tests and takes it down again. Construction resets
 * the UI singletons, then loads the bundle, assets and nibs, and last shows a plain screen in a
 * key window. Destruction clears the same global state so that no test inherits it.
 */
#include "tests/app/helpers/HelpersFixture.h"

#include "app/AppAssets.h"
#include "app/AppNibs.h"
#include "app/Resources.h"
#include "app/UIDeviceExtension.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/Environment.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace helperstest {

HelpersFixture::HelpersFixture() {
  // Comes first, since a reset after the registrations would wipe them.
  platform::ui::Environment::reset();
  platform::Bundle::setMain(platform::Bundle(keyvant::appResourcesDirectory()));
  keyvant::AppAssets::registerAll();
  keyvant::AppNibs::registerAll();
  window = std::make_shared<platform::ui::Window>();
  window->makeKeyAndVisible();
  showRoot(std::make_shared<platform::ui::ViewController>());
}

HelpersFixture::~HelpersFixture() {
  // The window lets go of its screen before both are released, and both are gone before the
  // environment is reset.
  if (window) window->setRootViewController(nullptr);
  window.reset();
  root.reset();
  platform::ui::Environment::reset();
  platform::device::DeviceProfile::reset();
  keyvant::UIDeviceExtension::resetModelName();
  platform::Bundle::resetMain();
}

void HelpersFixture::showRoot(const std::shared_ptr<platform::ui::ViewController>& screen) {
  root = screen;
  window->setRootViewController(screen);
  drainMain();
}

// Writes back a changed copy of the current facts, so the fields other than the idiom stay as they
// were.
void HelpersFixture::useDevice(platform::ui::UserInterfaceIdiom idiom) {
  auto facts = platform::ui::Application::shared().device();
  facts.idiom = idiom;
  platform::ui::Application::shared().setDevice(facts);
}

}  // namespace helperstest
