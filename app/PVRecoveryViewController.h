#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace platform::ui {
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace keyvant {

class RoundedButton;

// Offers the ways of recovering the current account that it still lacks: a backup mobile number,
// where its MFA policy allows text messages, and a passphrase for the secrets' backup. Sends
// nothing; it reads the account on each appearance and closes once nothing is left to offer.
class PVRecoveryViewController : public platform::ui::ViewController {
 public:
  std::weak_ptr<platform::ui::View> viewAccountRecovery;
  std::weak_ptr<platform::ui::Label> labelTitle;
  std::weak_ptr<platform::ui::Label> titleMFARecovery;
  std::weak_ptr<platform::ui::Label> titleBackupPhone;
  std::weak_ptr<platform::ui::Label> subTitleBackupPhone;
  std::weak_ptr<RoundedButton> buttonEnableBackupNumber;
  std::weak_ptr<platform::ui::View> viewKeyvantRecovery;
  std::weak_ptr<platform::ui::Label> titleKeyvantRecovery;
  std::weak_ptr<platform::ui::Label> titlePassphrase;
  std::weak_ptr<platform::ui::Label> subTitlePassphrase;
  std::weak_ptr<RoundedButton> buttonEnablePassphrase;
  std::weak_ptr<platform::ui::LayoutConstraint> recoveryNumberViewHeight;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  void checkAndHideViews();
  void setTitles();
  void enableBackupPhone();
  void enablePassphrase();
  void close();
};

}  // namespace keyvant
