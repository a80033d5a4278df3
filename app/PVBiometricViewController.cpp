/*
 * Builds a title and an alert card, then holds the screen until the device owner has been
 * verified. The first check starts from viewDidLoad, at once when the view is already in a window
 * and otherwise one main-queue turn later. Failure shows the card, and its button hides it and
 * checks again; success sets ownerVerified_, calls onCompletion and lets the window show what had
 * to wait. checking_ is true only while the call into the authenticator runs.
 */
#include "app/PVBiometricViewController.h"

#include "app/PVBiometricAuthenticator.h"
#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace keyvant {

void PVBiometricViewController::loadView() {
  platform::ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().size.width;

  auto title = std::make_shared<platform::ui::Label>(platform::ui::Rect{{20, 120}, {width - 40, 60}});
  title->setNumberOfLines(0);
  auto alert = std::make_shared<platform::ui::View>(platform::ui::Rect{{20, 300}, {width - 40, 180}});
  // Card contents sit 16 in from each side: the card is width - 40 wide, so width - 40 - 32 =
  // width - 72, or 318 on a screen 390 wide.
  auto subtitle = std::make_shared<platform::ui::Label>(platform::ui::Rect{{16, 16}, {width - 72, 30}});
  auto subs = std::make_shared<platform::ui::Label>(platform::ui::Rect{{16, 50}, {width - 72, 50}});
  subs->setNumberOfLines(0);
  auto ok = std::make_shared<platform::ui::Button>(platform::ui::Rect{{16, 116}, {width - 72, 48}});
  ok->addTarget(sharedAs<PVBiometricViewController>(), &PVBiometricViewController::dismissAlert,
                platform::ui::ControlEvent::touchUpInside);
  alert->addSubview(subtitle);
  alert->addSubview(subs);
  alert->addSubview(ok);
  root->addSubview(title);
  root->addSubview(alert);
  registerOutlet("labelTitle", title);
  registerOutlet("labelAlertSubtitle", subtitle);
  registerOutlet("labelAlertSubs", subs);
  registerOutlet("buttonOK", ok);
  registerOutlet("viewAlert", alert);
  // These members are weak, so it is the view tree that keeps the controls alive once this method
  // returns.
  labelTitle = title;
  labelAlertSubtitle = subtitle;
  labelAlertSubs = subs;
  buttonOK = ok;
  viewAlert = alert;
}

void PVBiometricViewController::viewDidLoad() {
  platform::ui::ViewController::viewDidLoad();
  if (const auto alert = viewAlert.lock()) UIViewExtension::dropShadow(*alert);
  if (const auto label = labelTitle.lock()) label->setText(Localized::string("PV_biometric_title"));
  if (const auto label = labelAlertSubtitle.lock()) label->setText(Localized::string("PV_biometric_alert_subtitle"));
  if (const auto label = labelAlertSubs.lock()) label->setText(Localized::string("PV_biometric_alert_subs"));
  if (const auto button = buttonOK.lock()) button->setTitle(Localized::string("Common_ok"));
  if (const auto alert = viewAlert.lock()) alert->setHidden(true);
  // The lock loads before the window takes it: a refusal's explanation presented now would find no
  // window to show in, so the first check waits until the lock is there.
  if (view()->window()) return showBiometricConfirmation();
  platform::DispatchQueue::main()->async([weak = std::weak_ptr(sharedAs<PVBiometricViewController>())] {
    if (const auto screen = weak.lock()) screen->showBiometricConfirmation();
  });
}

void PVBiometricViewController::showBiometricConfirmation() {
  const auto self = sharedAs<PVBiometricViewController>();
  // Lifts keepsWindow for the length of the call, in which the authenticator explains a refusal
  // over this screen.
  checking_ = true;
  // The answer must not keep a prompt alive that a later gate has replaced.
  PVBiometricAuthenticator::showBiometricConfirmation(
      self, [weak = std::weak_ptr<PVBiometricViewController>(self)](std::optional<platform::Error> error) {
        // A refusal completes before the authenticator returns, so this extra turn lets checking_
        // fall back to false before the card shows.
        platform::DispatchQueue::main()->async([weak, passed = !error] {
          const auto screen = weak.lock();
          if (!screen) return;
          if (!passed) {
            screen->showAlert();
            return;
          }
          // Set before onCompletion, so that keepsWindow no longer holds the window when the next
          // screen takes over.
          screen->ownerVerified_ = true;
          // The window is read first, as onCompletion may take this view out of it.
          const auto view = screen->viewIfLoaded();
          const auto window = view ? view->window() : nullptr;
          if (screen->onCompletion) screen->onCompletion();
          if (!window) return;
          // What waited shows over the screen that took the lock's place in this turn, before
          // anything asked later; a continuation that queued the screen in its place comes first.
          if (window->rootViewController() != screen) return window->showWaiting();
          platform::DispatchQueue::main()->async([window] { window->showWaiting(); });
        });
      });
  // A prompt may still be waiting here; keepsWindow holds again until its answer.
  checking_ = false;
}

void PVBiometricViewController::showAlert() {
  if (const auto alert = viewAlert.lock()) alert->setHidden(false);
}

void PVBiometricViewController::dismissAlert() {
  if (const auto alert = viewAlert.lock()) alert->setHidden(true);
  showBiometricConfirmation();
}

}  // namespace keyvant
