/*
 * Answers a sign-in request that needs this phone to show a TOTP or scan a QR code. The push
 * details choose the account and one of the two modes while the view loads; the allow button then
 * runs that mode, after a biometric check if the account uses one. A scanned code comes back to
 * this screen as text, is matched to an account and is sent for approval as a tracked change.
 * Closing is left to the completion block, run by the deny button or after the server's answer.
 * Callbacks hold the screen weakly, so it may go away while they wait.
 */
#include "app/PVMFAOptionsViewController.h"

#include <nlohmann/json.hpp>

#include "app/ChangesUnderWay.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVBiometricAuthenticator.h"
#include "app/PVMFAPrefAPIHandler.h"
#include "app/PVTOTPViewController.h"
#include "app/PVUIUtil.h"
#include "app/QRSignInApproval.h"
#include "app/SignInRequestCard.h"
#include "app/SignInText.h"
#include "app/SlideInPresentationManager.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/StoryboardSegue.h"

namespace keyvant {
namespace {

using OptionsScreen = PVMFAOptionsViewController;
constexpr const char* kTOTPSegue = "PVTOTPViewController";

}  // namespace

std::weak_ptr<OptionsScreen> PVMFAOptionsViewController::weakSelf() { return sharedAs<OptionsScreen>(); }

void PVMFAOptionsViewController::loadView() {
  platform::ui::ViewController::loadView();
  // The card's views are kept only as weak references, so later methods check each one before
  // using it.
  const auto card = SignInRequestCard::addTo(*this);
  card.buttonAllowSignin->addTarget(sharedAs<OptionsScreen>(), &OptionsScreen::allowSignin,
                                    platform::ui::ControlEvent::touchUpInside);
  card.buttonDeny->addTarget(sharedAs<OptionsScreen>(), &OptionsScreen::deny, platform::ui::ControlEvent::touchUpInside);
  contentView_ = card.contentView;
  labelEmail_ = card.labelEmail;
  labelDetails_ = card.labelDetails;
  buttonAllowSignin_ = card.buttonAllowSignin;
  buttonDeny_ = card.buttonDeny;
}

void PVMFAOptionsViewController::viewDidLoad() {
  platform::ui::ViewController::viewDidLoad();
  if (const auto card = contentView_.lock()) card->setHidden(false);
  // Must come before the mode test below, because setLabels sets both flags. With empty push
  // details the flags stay as they were set from outside.
  if (!pushInfo.empty()) setLabels();
  const auto allow = buttonAllowSignin_.lock();
  const auto deny = buttonDeny_.lock();
  // With neither mode chosen, both buttons keep the titles the shared card gave them, and
  // allowSignin does nothing.
  if (!allow || !deny || (!isScanQR && !isTOTP)) return;
  allow->setTitle(isScanQR ? UnicodeText::uppercased(Localized::string("MFA_modes_scanqr")) : "SHOW TOTP");
  deny->setTitle(Localized::string("Common_close"));
}

void PVMFAOptionsViewController::viewWillAppear(bool animated) {
  platform::ui::ViewController::viewWillAppear(animated);
  SignInRequestCard::roundCardLater(contentView_.lock());
}

// Returns before setting a mode or thisUser when the account is missing or unknown, so the allow
// button has nothing to act on while the card waits to close.
void PVMFAOptionsViewController::setLabels() {
  const auto kuid = SignInRequestCard::value(pushInfo, "kuid");
  const auto user = kuid ? PVUserHandler::shared()->getUser(*kuid) : nullptr;
  // Nothing on this phone could answer it, as for an approval.
  if (!user) return SignInRequestCard::closeLater(sharedAs<OptionsScreen>());
  const auto category = SignInRequestCard::value(pushInfo, "category");
  // A missing category equals neither text, so both flags end up false; at most one can be true.
  // Category "2", for example, gives isTOTP and the title "SHOW TOTP".
  isScanQR = category == "1";
  isTOTP = category == "2";
  thisUser = user;
  if (const auto account = labelEmail_.lock()) account->setText(user->userEmail.value_or("Request from"));
  if (const auto details = labelDetails_.lock()) details->setText(SignInRequestCard::detailsLine(pushInfo));
}

void PVMFAOptionsViewController::allowSignin() {
  if (isTOTP) {
    checkAndShowTOTP();
  } else if (isScanQR) {
    checkAndShowScanQR();
  }
}

void PVMFAOptionsViewController::checkAndShowTOTP() {
  afterOwnerCheck([](OptionsScreen& screen) { screen.performSegue(kTOTPSegue); });
}

void PVMFAOptionsViewController::checkAndShowScanQR() {
  afterOwnerCheck([](OptionsScreen& screen) { screen.showScanScreen(); });
}

// Common gate for both modes. It does nothing without an account, runs the step at once for an
// account without biometrics, and otherwise runs it only after a check that reports no error.
// After a failed check the card stays as it is, so the person can tap again.
void PVMFAOptionsViewController::afterOwnerCheck(std::function<void(PVMFAOptionsViewController&)> next) {
  if (!thisUser) return;
  if (!thisUser->isBiometric) return next(*this);
  PVBiometricAuthenticator::showBiometricConfirmation(
      sharedAs<OptionsScreen>(), [weak = weakSelf(), next = std::move(next)](std::optional<platform::Error> error) {
        const auto screen = weak.lock();
        if (screen && !error) next(*screen);
      });
}

// Other destinations pass through untouched. The TOTP screen gets the requesting account's secret,
// not the current account's, and this screen as its delegate, so that a wish to scan instead comes
// back to showScanQRScreen.
void PVMFAOptionsViewController::prepare(platform::ui::StoryboardSegue& segue, const std::any&) {
  const auto totp = std::dynamic_pointer_cast<PVTOTPViewController>(segue.destination());
  if (!totp) return;
  totp->otherUser = true;
  totp->secret = thisUser ? thisUser->totpSecret.value_or("") : "";
  totp->setTransitioningDelegate(slideInTransitioningDelegate());
  // As in UIKit, the custom style is what lets the transitioning delegate supply the presentation.
  totp->setModalPresentationStyle(platform::ui::ModalPresentationStyle::custom);
  totp->scanQRDelegate = sharedAs<OptionsScreen>();
}

void PVMFAOptionsViewController::showScanScreen() {
  QRSignInApproval::showScanScreen(
      sharedAs<OptionsScreen>(), [weak = weakSelf()]() -> std::shared_ptr<platform::ui::ViewController> { return weak.lock(); },
      sharedAs<OptionsScreen>());
}

void PVMFAOptionsViewController::showScanQRScreen(const std::shared_ptr<platform::ui::ViewController>& viewController) {
  // The scanner opens from the callback, after the other screen has been dismissed, since two
  // presentations should not overlap.
  QRSignInApproval::dismissThenScan(viewController, [weak = weakSelf()] {
    if (const auto screen = weak.lock()) screen->showScanScreen();
  });
}

void PVMFAOptionsViewController::didScanQRCodeWithSecret(const std::string& secret) {
  const auto request = SignInText::parse(secret);
  // Text that doesn't parse, or lacks the code or the address to send it to, is ignored without a
  // message, and onComplete does not run.
  if (!request || !request->code || !request->url) return;
  const auto current = PVUserHandler::shared()->getCurrentUser();
  // A code that names an account is accepted only if that account is on this phone. One that names
  // none falls to the current account, which need not be the one the card shows.
  bool named = request->kuid.has_value();
  std::string kuid;
  if (named) {
    const bool known = (current && current->kuid == *request->kuid) || PVUserHandler::shared()->getUser(*request->kuid);
    if (!known) return;
    kuid = *request->kuid;
  } else {
    if (!current) return;
    kuid = current->kuid;
  }
  // A code whose approval runs already, from here or home, is not sent again.
  auto change =
      PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::signInApproval(kuid, *request->code), named ? view() : nullptr);
  // A repeated scan of the same code for the same account stops here while the first is still
  // running.
  if (!change) return;
  PVMFAPrefAPIHandler::shared()->approveSignin(
      *change, true, *request->code, *request->url,
      [weak = weakSelf(), named, change](auto, std::optional<platform::Error> error, auto) {
        // Ended before the screen is looked up, so the same code isn't held back after the screen
        // has closed.
        change->end();
        const auto screen = weak.lock();
        if (!screen) return;
        if (error) {
          UIViewControllerExtension::showFailure(screen, *error);
        } else {
          UIViewControllerExtension::showToast(screen, named ? "Success!" : "Success", true);
        }
        // Runs after failure as well as success, once the message has been requested, so the
        // caller can't take it as a sign of approval.
        if (screen->onComplete) screen->onComplete();
      });
}

// Sends nothing to the server; it only hands control back to the owner of the screen.
void PVMFAOptionsViewController::deny() {
  if (onComplete) onComplete();
}

std::shared_ptr<SlideInPresentationManager> PVMFAOptionsViewController::slideInTransitioningDelegate() {
  // Made on first use and kept by this screen, so it stays alive while the TOTP screen is
  // presented and is reused the next time.
  if (!slideInTransitioningDelegate_) slideInTransitioningDelegate_ = std::make_shared<SlideInPresentationManager>();
  return slideInTransitioningDelegate_;
}

}  // namespace keyvant
