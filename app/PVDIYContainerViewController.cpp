#include "app/PVDIYContainerViewController.h"

#include "app/Authenticator/SceneViews.h"
#include "app/PVAuthHomeViewController.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

namespace keyvant {

void PVDIYContainerViewController::show(const std::shared_ptr<platform::ui::TabBarController>& from, bool,
                                        std::function<void()> onClosing) {
  if (!from) return;
  auto cards = std::make_shared<PVDIYContainerViewController>();
  cards->tabs_ = from;
  cards->onClosing_ = std::move(onClosing);
  cards->setModalPresentationStyle(platform::ui::ModalPresentationStyle::overFullScreen);
  platform::UserDefaults::standard().set(true, "Coach_Migration_Tour");
  from->present(cards, false);
}

void PVDIYContainerViewController::loadView() {
  platform::ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().size.width;
  auto passwordless = addSceneView<platform::ui::Button>(root, {20, 120, width - 40, 48});
  passwordless->setTitle(Localized::string("DIY_passwordless"));
  passwordless->addTarget(sharedAs<PVDIYContainerViewController>(),
                          &PVDIYContainerViewController::passwordless,
                          platform::ui::ControlEvent::touchUpInside);
  auto close = addSceneView<platform::ui::Button>(root, {width - 64, 60, 44, 44});
  close->setTitle(Localized::string("Common_close"));
  close->addTarget(sharedAs<PVDIYContainerViewController>(), &PVDIYContainerViewController::close,
                   platform::ui::ControlEvent::touchUpInside);
}

void PVDIYContainerViewController::passwordless() {
  const auto tabs = tabs_.lock();
  if (!tabs) return;
  tabs->setSelectedIndex(0);
  const auto stack =
      std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs->selectedViewController());
  const auto home =
      stack && !stack->viewControllers().empty()
          ? std::dynamic_pointer_cast<PVAuthHomeViewController>(stack->viewControllers().front())
          : nullptr;
  if (home) home->enablePasswordless();
}

void PVDIYContainerViewController::close() {
  dismiss(false, [onClosing = onClosing_] {
    if (onClosing) onClosing();
  });
}

}  // namespace keyvant
