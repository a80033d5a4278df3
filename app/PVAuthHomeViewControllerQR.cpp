/*
 * Runs QR sign-in approval from the home: an owner check where the account uses biometrics, then
 * the scanner, then the approval of the scanned text. QRSignInApproval does the shared work, and
 * this class passes it callbacks that hold the home weakly. Two flags record the owner checks:
 * scanOwnerCheckPassed_ for one made on the way to the scanner, didVerifyBiometric for the code
 * sheet's.
 */
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAuthHomeViewController.h"
#include "app/PVBiometricAuthenticator.h"
#include "app/QRSignInApproval.h"
#include "platform/ui/TabBarController.h"

namespace keyvant {

void PVAuthHomeViewController::scanQR() { checkAndShowScanQR(); }

void PVAuthHomeViewController::checkAndShowScanQR() {
  // Cleared at each start, so a check passed for an earlier scan does not count for this one.
  scanOwnerCheckPassed_ = false;
  if (!thisUser || !thisUser->isBiometric) return showScanScreen();
  PVBiometricAuthenticator::showBiometricConfirmation(
      sharedAs<PVAuthHomeViewController>(), [weak = weakSelf()](std::optional<platform::Error> error) {
        const auto home = weak.lock();
        // A failed or cancelled check ends here, and the scanner does not open.
        if (!home || error) return;
        home->scanOwnerCheckPassed_ = true;
        home->showScanScreen();
      });
}

void PVAuthHomeViewController::showScreenForSigningIn() {
  const auto user = PVUserHandler::shared()->getCurrentUser();
  if (!user) return;
  // Mode 1 leads to the scanner and mode 2 to the one-time code; for any other value nothing
  // opens.
  if (user->modePref == 1) return checkAndShowScanQR();
  if (user->modePref == 2) checkAndShowTOTP();
}

void PVAuthHomeViewController::showScanScreen() {
  QRSignInApproval::showScanScreen(
      sharedAs<PVAuthHomeViewController>(),
      [weak = weakSelf()]() -> std::shared_ptr<platform::ui::ViewController> {
        const auto home = weak.lock();
        return home ? home->tabBarController() : nullptr;
      },
      sharedAs<PVAuthHomeViewController>());
}

void PVAuthHomeViewController::showScanQRScreen(
    const std::shared_ptr<platform::ui::ViewController>& viewController) {
  // The code sheet was opened from home: its owner check, if any, is `didVerifyBiometric`.
  scanOwnerCheckPassed_ = false;
  QRSignInApproval::dismissThenScan(viewController, [weak = weakSelf()] {
    if (const auto home = weak.lock()) home->showScanScreen();
  });
}

void PVAuthHomeViewController::didScanQRCodeWithSecret(const std::string& secret) {
  // Either check counts as the owner's, but only the code sheet's extends to other accounts. After
  // a check made on the way to the scanner alone, the flow is {true, false}.
  const QRSignInApproval::Flow flow{.ownerCheckPassed = scanOwnerCheckPassed_ || didVerifyBiometric,
                                    .checkCoversOtherAccounts = didVerifyBiometric};
  QRSignInApproval::approve(sharedAs<PVAuthHomeViewController>(), secret, flow,
                            [weak = weakSelf()](const std::string& kuid, const std::string& code,
                                                const std::string& accountURL) {
                              if (const auto home = weak.lock()) home->verifyQRCode(kuid, code, accountURL);
                            });
}

void PVAuthHomeViewController::verifyQRCode(const std::string& kuid, const std::string& code,
                                            const std::string& accountURL) {
  // The code sheet's check covered this approval only.
  QRSignInApproval::verifyQRCode(sharedAs<PVAuthHomeViewController>(), kuid, code, accountURL,
                                 [weak = weakSelf()] {
                                   if (const auto home = weak.lock()) home->didVerifyBiometric = false;
                                 });
}

}  // namespace keyvant
