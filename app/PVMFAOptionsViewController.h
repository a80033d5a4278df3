#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/RoutingQuery.h"
#include "app/ScanQRDelegate.h"
#include "app/ShowScanQRScreen.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace keyvant {

class PVUser;
class SlideInPresentationManager;

// Lets the user answer a sign-in that asks for another option: scan the page's QR code (sent as a
// QR approval) or show the account's TOTP code to type on the page (nothing is sent). The second
// button only closes the screen; a request for an account not on this phone closes it at once.
class PVMFAOptionsViewController : public platform::ui::ViewController,
                                   public ScanQRDelegate,
                                   public ShowScanQRScreen {
 public:
  // The request parsed from a push; "category" tells the option.
  RoutingQuery::RequestDictionary pushInfo;
  std::shared_ptr<PVUser> thisUser;
  // Runs when the screen is done.
  std::function<void()> onComplete;
  bool isScanQR = false;
  bool isTOTP = false;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void prepare(platform::ui::StoryboardSegue& segue, const std::any& sender) override;

  void setLabels();
  void allowSignin();
  void deny();
  // The first button's two options, each behind the owner check when the account asks for it.
  void checkAndShowScanQR();
  void checkAndShowTOTP();
  void didScanQRCodeWithSecret(const std::string& secret) override;
  void showScanQRScreen(const std::shared_ptr<platform::ui::ViewController>& viewController) override;
  void showScanScreen();

  std::shared_ptr<SlideInPresentationManager> slideInTransitioningDelegate();

 private:
  std::weak_ptr<PVMFAOptionsViewController> weakSelf();
  void afterOwnerCheck(std::function<void(PVMFAOptionsViewController&)> next);

  std::weak_ptr<platform::ui::View> contentView_;
  std::weak_ptr<platform::ui::Label> labelEmail_;
  std::weak_ptr<platform::ui::Label> labelDetails_;
  std::weak_ptr<platform::ui::Button> buttonAllowSignin_;
  std::weak_ptr<platform::ui::Button> buttonDeny_;
  std::shared_ptr<SlideInPresentationManager> slideInTransitioningDelegate_;
};

}  // namespace keyvant
