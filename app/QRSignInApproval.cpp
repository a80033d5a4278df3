/*
 * Turns the text of a sign-in code into an approval sent for one account, and opens the scanner
 * that reads such codes. The text is judged by decide, which sends nothing; approve acts on the
 * result, asking for the owner check first where it is due. A code that names no account is then
 * sent directly, while a named one goes to the caller's callback, with the member verifyQRCode
 * there to send it. Screens are held weakly across the waits, so a step whose screen has gone does
 * nothing more on it.
 */
#include "app/QRSignInApproval.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "app/ChangesUnderWay.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAuthCodeScanQRViewController.h"
#include "app/PVBiometricAuthenticator.h"
#include "app/PVEnvironment.h"
#include "app/PVMFAPrefAPIHandler.h"
#include "app/PVUIUtil.h"
#include "app/PVUtil.h"
#include "app/SignInText.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "platform/camera/CaptureDevice.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONText.h"
#include "platform/ui/Image.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"

namespace keyvant {
namespace {

using Decision = QRSignInApproval::Decision;
using Outcome = QRSignInApproval::Outcome;

Decision invalid() {
  Decision decision;
  decision.outcome = Outcome::invalid;
  return decision;
}

// Queues the presentation on the main queue, so it may be called from a permission answer on
// another thread. The presenter is asked only when the queued step runs, so it names the screen
// that is right at that moment.
void presentScannerLater(std::weak_ptr<platform::ui::ViewController> weakScreen,
                         std::function<std::shared_ptr<platform::ui::ViewController>()> presenter,
                         std::weak_ptr<ScanQRDelegate> delegate) {
  platform::DispatchQueue::main()->async([weakScreen, presenter = std::move(presenter), delegate] {
    // Read only once the screen is known to be there: an optional made on one arm of a choice
    // looks half-made to g++'s optimiser.
    const auto screen = weakScreen.lock();
    if (!screen) return;
    const auto storyboard = screen->storyboard();
    const auto from = presenter();
    if (!storyboard || !from) return;
    const auto scanner = std::dynamic_pointer_cast<PVAuthCodeScanQRViewController>(
        storyboard->instantiateViewController("PVAuthCodeScanQRViewController"));
    // Without a scanner of the expected class in the screen's storyboard nothing is presented.
    if (!scanner) return;
    scanner->delegate = delegate.lock();
    from->present(scanner, true);
  });
}

// The approval request; a named account's gets the overlay and reads "Success!" on success. A code
// whose approval runs already is not sent again.
void sendApproval(const std::shared_ptr<platform::ui::ViewController>& screen, const std::string& kuid,
                  const std::string& code, const std::string& url, bool named,
                  std::function<void()> approvalEnded) {
  auto change =
      PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::signInApproval(kuid, code), named ? screen->view() : nullptr);
  // No change means this approval is not started; the callback still runs, so a caller waiting for
  // the end is let go.
  if (!change) {
    if (approvalEnded) approvalEnded();
    return;
  }
  const std::weak_ptr<platform::ui::ViewController> weak = screen;
  // The handler below holds the change as well, which keeps it alive until the reply comes.
  PVMFAPrefAPIHandler::shared()->verifyMFAForUser(
      *change, true, true, code, url,
      [weak, named, approvalEnded = std::move(approvalEnded), change](
          std::optional<nlohmann::json> reply, std::optional<platform::Error> error, const std::string&) {
        // Ended before the screen is looked up, so that the change and the caller's wait finish
        // even when the screen has gone.
        change->end();
        if (approvalEnded) approvalEnded();
        const auto shown = weak.lock();
        if (!shown) return;
        if (error) {
          platform::Console::log("QR approval failed: " + error->localizedDescription());
          return UIViewControllerExtension::showFailure(shown, *error);
        }
        platform::Console::log("QR approval answered: " +
                               (reply ? platform::JSONText::of(*reply) : std::string("{}")));
        UIViewControllerExtension::showToast(shown, named ? "Success!" : "Success", true);
      });
}

}  // namespace

Decision QRSignInApproval::decide(const std::string& text, const Flow& flow) {
  const auto request = SignInText::parse(text);
  // Text that is no sign-in request, or lacks its code or address, gets the default decision and
  // not the invalid one, which would show a toast.
  if (!request || !request->code || !request->url) return {};
  const auto current = PVUserHandler::shared()->getCurrentUser();
  std::shared_ptr<PVUser> account;
  bool isCurrent = true;
  // A code without an account is meant for the current one, and so is a code that names it. With
  // no current account, a code without a name finds nobody and ends as invalid.
  if (!request->kuid || (current && current->kuid == *request->kuid)) {
    account = current;
  } else {
    account = PVUserHandler::shared()->getUser(*request->kuid);
    // Kept for the owner check below, where a check passed for the current account does not count
    // for this one.
    isCurrent = false;
  }
  if (!account) return invalid();
  // The address decides where the account's token and signature go: only its own server or one
  // of the configuration's.
  if (!PVEnvironment::shared().approvalServer(PVUtil::shared()->appConfig(), account->baseURL,
                                              *request->url)) {
    return invalid();
  }
  // A check on the way here was for the current account; only home's code-sheet check also covers
  // another account.
  const bool covered = isCurrent ? flow.ownerCheckPassed : flow.checkCoversOtherAccounts;
  // `named` tells whether the code carried an account, even if that is the current one. For the
  // check: an account with biometry on that is not current, reached with ownerCheckPassed true and
  // checkCoversOtherAccounts false, is not covered, so the owner is asked again.
  return {.outcome = Outcome::approve,
          .kuid = account->kuid,
          .code = *request->code,
          .url = *request->url,
          .named = request->kuid.has_value(),
          .ownerCheck = account->isBiometric && !covered};
}

void QRSignInApproval::approve(const std::shared_ptr<platform::ui::ViewController>& screen,
                               const std::string& text, const Flow& flow, VerifyQRCode verifyQRCode) {
  if (!screen) return;
  const auto decision = decide(text, flow);
  if (decision.outcome == Outcome::ignore) return;
  if (decision.outcome == Outcome::invalid) {
    return UIViewControllerExtension::showToast(screen, kInvalidQRCode, false);
  }
  const std::weak_ptr<platform::ui::ViewController> weak = screen;
  // Works on the copied decision, so the account, code and address sent are those judged above,
  // even if the current account changes during the owner check.
  const auto send = [weak, decision, verifyQRCode = std::move(verifyQRCode)] {
    const auto shown = weak.lock();
    if (!shown) return;
    if (!decision.named) return sendApproval(shown, decision.kuid, decision.code, decision.url, false, {});
    // The caller takes over here: without a callback a named code is not sent.
    if (verifyQRCode) verifyQRCode(decision.kuid, decision.code, decision.url);
  };
  if (!decision.ownerCheck) return send();
  // An error from the check, whatever its cause, ends the approval unsent.
  PVBiometricAuthenticator::showBiometricConfirmation(screen, [send](std::optional<platform::Error> error) {
    if (!error) send();
  });
}

// Sends at once, with neither decide nor an owner check, so both must be behind the caller. The
// approval counts as named and so gets the overlay.
void QRSignInApproval::verifyQRCode(const std::shared_ptr<platform::ui::ViewController>& screen,
                                    const std::string& kuid, const std::string& code,
                                    const std::string& accountURL, std::function<void()> approvalEnded) {
  if (!screen) return;
  sendApproval(screen, kuid, code, accountURL, true, std::move(approvalEnded));
}

void QRSignInApproval::showScanScreen(
    const std::shared_ptr<platform::ui::ViewController>& screen,
    std::function<std::shared_ptr<platform::ui::ViewController>()> presenter,
    std::weak_ptr<ScanQRDelegate> delegate) {
  using platform::camera::AuthorizationStatus;
  using platform::camera::CaptureDevice;
  if (!screen) return;
  const std::weak_ptr<platform::ui::ViewController> weak = screen;
  switch (CaptureDevice::authorizationStatus(platform::camera::MediaType::video)) {
    case AuthorizationStatus::authorized:
      return presentScannerLater(weak, std::move(presenter), std::move(delegate));
    case AuthorizationStatus::notDetermined:
      // The system asks the person once and may answer on any thread. A refusal shows nothing now;
      // the next attempt finds the status denied and gets the pop-up.
      return CaptureDevice::requestAccess(
          platform::camera::MediaType::video,
          [weak, presenter = std::move(presenter), delegate = std::move(delegate)](bool granted) {
            if (granted) presentScannerLater(weak, presenter, delegate);
          });
    case AuthorizationStatus::denied:
      return UIViewControllerExtension::showPopUpAlert(
          screen, "Permissions needed", "Please allow camera access in the settings app.",
          platform::ui::Image::named("scanqr_failled"), Localized::string("PV_MFA_verify_alert_settings"),
          Localized::string("Common_cancel"),
          [weak] {
            platform::DispatchQueue::main()->async([weak] {
              if (const auto shown = weak.lock()) UIViewControllerExtension::openAppSettings(shown);
            });
          },
          nullptr);
    // The person cannot lift this restriction, so a pop-up leading to the settings would not help.
    case AuthorizationStatus::restricted:
      return;
  }
}

void QRSignInApproval::dismissThenScan(const std::shared_ptr<platform::ui::ViewController>& sheet,
                                       std::function<void()> showScanScreen) {
  platform::DispatchQueue::main()->async([sheet = std::weak_ptr<platform::ui::ViewController>(sheet),
                                          showScanScreen = std::move(showScanScreen)] {
    // The scan starts as the dismissal's completion, once the sheet no longer stands in the way of
    // a new presentation. If the sheet has already gone, no scan follows.
    if (const auto shown = sheet.lock()) shown->dismiss(true, showScanScreen);
  });
}

}  // namespace keyvant
