#pragma once

#include <memory>
#include <string>

#include "app/BottomPresent.h"
#include "platform/ui/ViewController.h"

namespace platform {
class Timer;
}

namespace platform::ui {
class Button;
class Control;
class Label;
class TapGestureRecognizer;
class View;
}  // namespace platform::ui

namespace keyvant {

class CircularProgressBar;
class ShowScanQRScreen;

// An account's own TOTP code as a bottom sheet: the code inside a ring that empties over each
// 30-second window, a tap on the code copies it, and the option to scan a QR code instead (hidden
// while the current account prefers QR sign-in). Main queue only.
class PVTOTPViewController : public platform::ui::ViewController, public BottomPresent {
 public:
  static constexpr double kRefreshSeconds = 1.0;
  static constexpr std::int64_t kWindowSeconds = 30;

  ~PVTOTPViewController() override;

  std::weak_ptr<platform::ui::View> contentView;
  std::weak_ptr<platform::ui::Button> buttonTOTP;
  std::weak_ptr<platform::ui::View> viewScanOption;
  std::weak_ptr<platform::ui::Label> labelTitle;
  std::weak_ptr<platform::ui::Label> labelSubtitle;
  std::weak_ptr<platform::ui::View> roundView1;
  std::weak_ptr<platform::ui::View> roundView2;
  std::shared_ptr<platform::ui::TapGestureRecognizer> tap;
  // Base32; the presenter's when `otherUser`, else the current account's own.
  std::string secret;
  std::shared_ptr<platform::Timer> timer;
  std::weak_ptr<ShowScanQRScreen> scanQRDelegate;
  bool otherUser = false;
  std::shared_ptr<CircularProgressBar> circularView;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  double contentViewHeight() override;

  void tapToDismiss();
  // Copies the code on show, without its blank.
  void copyCode();
  void showScanQR();
  using ViewController::dismiss;
  // The close button's action.
  void dismiss(platform::ui::Control& sender);
  // The code of this window, and the ring at the seconds of the platform clock.
  void showTOTP();

 private:
  void stopRefresh();

  bool codeShown_ = false;
};

}  // namespace keyvant
