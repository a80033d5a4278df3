#pragma once

#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "app/MultiAccountsDelegate.h"
#include "app/ScanQRDelegate.h"
#include "app/ShowScanQRScreen.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class Control;
class TableView;
}  // namespace platform::ui

namespace keyvant {

class PVUser;
class SlideInPresentationManager;
class SwitchAccountDelegate;

// The full-screen drawer of every account signed in on this phone, one card each, the current
// account first. A card makes its account current, opens its TOTP sheet, starts a QR sign-in
// approval or sets MFA up. The list is read once, as the view loads.
class PVAuthHomeAccountsController : public platform::ui::ViewController,
                                     public platform::ui::TableViewDataSource,
                                     public platform::ui::TableViewDelegate,
                                     public MultiAccountsDelegate,
                                     public ShowScanQRScreen,
                                     public ScanQRDelegate {
 public:
  static constexpr const char* kTOTPSegue = "PVTOTPViewController";
  static constexpr double kFooterHeight = 60;
  // The scene's estimate of a card's height.
  static constexpr double kEstimatedCardHeight = 280;

  std::weak_ptr<platform::ui::TableView> tableAccounts;
  std::vector<std::shared_ptr<PVUser>> allUsersArr;
  // Told when another account became current (home). Weak: home presents the drawer.
  std::weak_ptr<SwitchAccountDelegate> delegate;

  std::shared_ptr<SlideInPresentationManager> slideInTransitioningDelegate();

  void showScanQRScreen(const std::shared_ptr<platform::ui::ViewController>& viewController) override;
  using ViewController::dismiss;
  // The close control's action.
  virtual void dismiss(platform::ui::Control& sender);
  // Camera permission, then the QR scanner over the drawer.
  virtual void showScanScreen();
  void didScanQRCodeWithSecret(const std::string& secret) override;
  // Approves the sign-in of the scanned text for `kuid` under the overlay.
  virtual void verifyQRCode(const std::string& kuid, const std::string& code, const std::string& accountURL);

  double heightForHeader(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::View> viewForHeader(platform::ui::TableView& tableView, int section) override;
  double heightForRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  int numberOfSections(platform::ui::TableView& tableView) override;
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;

  void changeCurrentAccount(const std::shared_ptr<PVUser>& user) override;
  void showScanQR(const std::shared_ptr<PVUser>& user) override;
  void showTOTP(const std::shared_ptr<PVUser>& user) override;
  // Home's own set-up, for the card's account made current first, once the drawer has closed.
  void setUpMFA(const std::shared_ptr<PVUser>& user) override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void prepare(platform::ui::StoryboardSegue& segue, const std::any& sender) override;

  // The saved accounts in the drawer's order: the current account, then the others as stored.
  // The saved order when none of them is current.
  static std::vector<std::shared_ptr<PVUser>> displayOrder(std::vector<std::shared_ptr<PVUser>> saved,
                                                           const std::shared_ptr<PVUser>& current);

 private:
  // The cards ticked anew; with a home, home redraws and the drawer closes, then `afterClosing` runs.
  void didChangeCurrentAccount(std::function<void()> afterClosing = {});
  // Runs `next` at once, or after a passed owner check when the account asks for one; a row's
  // action begins a new flow.
  void afterOwnerCheck(const PVUser& user, std::function<void(PVAuthHomeAccountsController&)> next);

  std::shared_ptr<SlideInPresentationManager> slideInTransitioningDelegate_;
  // An owner check passed on the way to the scanner (the row's scan or its code sheet).
  bool ownerCheckPassed_ = false;
};

}  // namespace keyvant
