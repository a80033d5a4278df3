#include "app/PVUIUtil.h"

#include "app/MultiUserUtil/PVUserHandler.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace keyvant {
namespace {

std::optional<platform::ui::Storyboard> currentStoryboard() {
  const bool pad =
      platform::ui::Application::shared().device().idiom == platform::ui::UserInterfaceIdiom::pad;
  return platform::ui::Storyboard::named(pad ? "PVIPad" : "Main");
}

void showAsRoot(const std::string& scene) {
  platform::DispatchQueue::main()->async([scene] {
    const auto storyboard = currentStoryboard();
    const auto window = platform::ui::Application::shared().keyWindow();
    const auto screen = storyboard ? storyboard->instantiateViewController(scene) : nullptr;
    if (window && screen) window->setRootViewController(screen);
  });
}

}  // namespace

std::shared_ptr<PVUIUtil> PVUIUtil::shared() {
  static const auto util = std::make_shared<PVUIUtil>();
  return util;
}

void PVUIUtil::showAccountChooserIfNeeded() {
  const auto saved = PVUserHandler::shared()->getAllSavedUsers();
  showAsRoot(saved && !saved->empty() ? "PVAccountChooserViewController" : "ViewController");
}

}  // namespace keyvant
