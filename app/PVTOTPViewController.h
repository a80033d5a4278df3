#pragma once

#include <memory>
#include <string>

#include "app/BottomPresent.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace keyvant {

class ShowScanQRScreen;

// The account's own TOTP code, shown as a bottom sheet, with the option to scan a QR code
// instead (hidden while the current account prefers QR sign-in).
class PVTOTPViewController : public platform::ui::ViewController, public BottomPresent {
 public:
  // Shows the codes of `secret` rather than the current account's own.
  bool otherUser = false;
  // Base32.
  std::string secret;
  std::weak_ptr<ShowScanQRScreen> scanQRDelegate;

  void loadView() override;
  void viewDidLoad() override;
  double contentViewHeight() override;

  void scanQR();

 private:
  std::weak_ptr<platform::ui::Label> labelCode_;
  std::weak_ptr<platform::ui::Button> buttonScanQR_;
};

}  // namespace keyvant
