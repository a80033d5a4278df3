#include "app/PVSecondaryConfigurationController.h"

#include "app/AppDelegate.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/Utils/Localized.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"

namespace keyvant {

void PVSecondaryConfigurationController::loadView() {
  platform::ui::ViewController::loadView();
  const auto root = view();
  auto skipButton = std::make_shared<platform::ui::Button>(
      platform::ui::Rect{{20, root->bounds().size.height - 120}, {root->bounds().size.width - 40, 48}});
  skipButton->setTitle(Localized::string("PV_secondary_skip"));
  skipButton->addTarget(sharedAs<PVSecondaryConfigurationController>(),
                        &PVSecondaryConfigurationController::skip, platform::ui::ControlEvent::touchUpInside);
  root->addSubview(skipButton);
  registerOutlet("skipButton", skipButton);
}

void PVSecondaryConfigurationController::skip() {
  if (const auto user = PVUserHandler::shared()->getCurrentUser()) {
    user->skippedSecondaryPromotion = true;
    user->save();
  }
  if (const auto app =
          std::dynamic_pointer_cast<AppDelegate>(platform::ui::Application::shared().delegate())) {
    app->showRelevantScreen();
  }
}

}  // namespace keyvant
