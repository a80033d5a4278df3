#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {
class ViewController;
}

namespace keyvant {

class ScanQRDelegate;

// The QR sign-in approval of the screens that scan for their accounts (home and the accounts
// drawer): opening the scanner, reading the scanned text, choosing the account and whether the
// device-owner check runs, and the approval with its toasts. Main queue only.
class QRSignInApproval {
 public:
  // What the screen's flow has behind it when the text arrives.
  struct Flow {
    // A device-owner check for the current account passed since the scan began (on the way to the
    // scanner or the code sheet).
    bool ownerCheckPassed = false;
    // Home's `didVerifyBiometric`: the check of its code sheet also covers a QR of another account.
    bool checkCoversOtherAccounts = false;
  };

  enum class Outcome {
    // Not a sign-in text: nothing happens.
    ignore,
    // Toast "Invalid QR code", nothing sent.
    invalid,
    approve,
  };

  struct Decision {
    Outcome outcome = Outcome::ignore;
    std::string kuid;
    std::string code;
    std::string url;
    // The text named the account: the overlay covers the screen and success reads "Success!".
    bool named = false;
    bool ownerCheck = false;
  };

  static constexpr const char* kInvalidQRCode = "Invalid QR code";

  // Reads the text against the accounts stored now.
  static Decision decide(const std::string& text, const Flow& flow);

  // The screen's approval of a text that names its account.
  using VerifyQRCode =
      std::function<void(const std::string& kuid, const std::string& code, const std::string& accountURL)>;

  // Answers a scanned text for `screen`: the toast of an invalid text, the owner check when the
  // decision asks for one, then the approval: `verifyQRCode` for a text that names its account,
  // else the current account's approval without overlay, whose success reads "Success".
  static void approve(const std::shared_ptr<platform::ui::ViewController>& screen, const std::string& text,
                      const Flow& flow, VerifyQRCode verifyQRCode);

  // The approval of a named account: the overlay over `screen`'s view, the request to
  // `accountURL`, then "Success!" or the error's toast. `approvalEnded` runs on the main queue once
  // the answer came, whatever it is. The address must be one `decide` accepted.
  static void verifyQRCode(const std::shared_ptr<platform::ui::ViewController>& screen, const std::string& kuid,
                           const std::string& code, const std::string& accountURL,
                           std::function<void()> approvalEnded = {});

  // Camera permission, then the scanner presented from `presenter` (nothing without one) with
  // `delegate` to hear the text; a denied camera gets the pop-up that leads to the Settings.
  static void showScanScreen(const std::shared_ptr<platform::ui::ViewController>& screen,
                             std::function<std::shared_ptr<platform::ui::ViewController>()> presenter,
                             std::weak_ptr<ScanQRDelegate> delegate);
  // Dismisses `sheet` and, once it has gone, runs `showScanScreen`; on the main queue.
  static void dismissThenScan(const std::shared_ptr<platform::ui::ViewController>& sheet,
                              std::function<void()> showScanScreen);
};

}  // namespace keyvant
