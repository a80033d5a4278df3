#include "app/UIViewControllerExtension.h"

#include "app/Utils/Localized.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"

namespace keyvant {
namespace {

platform::ui::AlertAction::Handler running(UIViewControllerExtension::Action action) {
  return [action = std::move(action)](platform::ui::AlertAction&) {
    if (action) action();
  };
}

}  // namespace

void UIViewControllerExtension::showPopUpAlert(
    const std::shared_ptr<platform::ui::ViewController>& controller, const std::optional<std::string>& title,
    const std::string& message, const std::shared_ptr<const platform::ui::Image>&,
    const std::optional<std::string>& primaryActionTitle,
    const std::optional<std::string>& secondaryButtonTitle, Action primaryAction, Action secondaryAction) {
  auto popUp = platform::ui::AlertController::make(title, message, platform::ui::AlertControllerStyle::alert);
  popUp->addAction(platform::ui::AlertAction::make(
      primaryActionTitle.value_or(Localized::string("Common_ok")), platform::ui::AlertActionStyle::standard,
      running(std::move(primaryAction))));
  if (secondaryButtonTitle) {
    popUp->addAction(platform::ui::AlertAction::make(*secondaryButtonTitle,
                                                     platform::ui::AlertActionStyle::standard,
                                                     running(std::move(secondaryAction))));
  }
  popUp->setModalPresentationStyle(platform::ui::ModalPresentationStyle::overFullScreen);
  controller->present(popUp, false);
}

}  // namespace keyvant
