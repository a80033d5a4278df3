#include "app/RequestScreens.h"

#include <functional>

#include "app/PVInitialViewController.h"
#include "app/PVMFAOptionsViewController.h"
#include "app/PVPushVerifyViewController.h"
#include "app/PVUIUtil.h"
#include "app/SignInRequestCard.h"
#include "app/UIStoryboardExtension.h"

namespace keyvant {
namespace {

// Held by the screen itself, so it holds the screen weakly. Over the launch placeholder the tabs
// follow; over anything else what the card covered is left as it was.
std::function<void()> closing(const std::weak_ptr<platform::ui::ViewController>& opened) {
  return [opened] {
    const auto screen = opened.lock();
    if (!screen) return;
    const bool overPlaceholder =
        std::dynamic_pointer_cast<PVInitialViewController>(screen->presentingViewController()) != nullptr;
    SignInRequestCard::close(*screen, true, [overPlaceholder] {
      if (overPlaceholder) PVUIUtil::showTabbarControllerNow();
    });
  };
}

// A request's card stays until it is answered: a link or quick action that brings another root
// waits for it.
void presentOver(const std::shared_ptr<platform::ui::ViewController>& visible,
                 const std::shared_ptr<platform::ui::ViewController>& screen) {
  screen->setModalPresentationStyle(platform::ui::ModalPresentationStyle::overFullScreen);
  screen->setKeepsPlace(true);
  visible->present(screen, true);
}

}  // namespace

void RequestScreens::presentApproval(const std::shared_ptr<platform::ui::ViewController>& visible,
                                     const RoutingQuery::RequestDictionary& pushInfo,
                                     const std::optional<std::string>& inAppPushInfo, bool thirdPartyPush) {
  const auto approval =
      UIStoryboardExtension::instantiate<PVPushVerifyViewController>("PVPushVerifyViewController");
  if (!visible || !approval) return;
  approval->pushInfo = pushInfo;
  approval->inAppPushInfo = inAppPushInfo;
  approval->thirdPartyPush = thirdPartyPush;
  approval->onComplete = closing(approval);
  presentOver(visible, approval);
}

void RequestScreens::presentOtherOptions(const std::shared_ptr<platform::ui::ViewController>& visible,
                                         const RoutingQuery::RequestDictionary& pushInfo) {
  const auto options =
      UIStoryboardExtension::instantiate<PVMFAOptionsViewController>("PVMFAOptionsViewController");
  if (!visible || !options) return;
  options->pushInfo = pushInfo;
  options->onComplete = closing(options);
  presentOver(visible, options);
}

}  // namespace keyvant
