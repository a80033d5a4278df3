#include "app/PVBiometricViewController.h"

#include "app/PVBiometricAuthenticator.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace keyvant {

void PVBiometricViewController::loadView() {
  platform::ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().size.width;

  auto alert = std::make_shared<platform::ui::View>(platform::ui::Rect{{20, 300}, {width - 40, 160}});
  auto message = std::make_shared<platform::ui::Label>(platform::ui::Rect{{16, 16}, {width - 72, 60}});
  message->setText(Localized::string("PV_biometric_locked"));
  message->setNumberOfLines(0);
  auto unlock = std::make_shared<platform::ui::Button>(platform::ui::Rect{{16, 96}, {width - 72, 48}});
  unlock->setTitle(Localized::string("PV_biometric_unlock"));
  unlock->addTarget(sharedAs<PVBiometricViewController>(), &PVBiometricViewController::retry,
                    platform::ui::ControlEvent::touchUpInside);
  alert->addSubview(message);
  alert->addSubview(unlock);
  root->addSubview(alert);
  registerOutlet("alertView", alert);
  registerOutlet("unlockButton", unlock);
  alertView_ = alert;
}

void PVBiometricViewController::viewDidLoad() {
  platform::ui::ViewController::viewDidLoad();
  if (const auto alert = alertView()) alert->setHidden(true);
  runCheck();
}

void PVBiometricViewController::runCheck() {
  const auto self = sharedAs<PVBiometricViewController>();
  PVBiometricAuthenticator::showBiometricConfirmation(
      self, [weak = std::weak_ptr<PVBiometricViewController>(self)](std::optional<platform::Error> error) {
        platform::DispatchQueue::main()->async([weak, passed = !error] {
          const auto screen = weak.lock();
          if (!screen) return;
          if (passed) {
            screen->ownerVerified_ = true;
            if (screen->onCompletion) screen->onCompletion();
          } else if (const auto alert = screen->alertView()) {
            alert->setHidden(false);
          }
        });
      });
}

void PVBiometricViewController::retry() {
  if (const auto alert = alertView()) alert->setHidden(true);
  runCheck();
}

}  // namespace keyvant
