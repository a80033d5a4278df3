#pragma once

#include <memory>
#include <vector>

#include "app/DeleteAccount.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class Control;
class LayoutConstraint;
class TableView;
}  // namespace platform::ui

namespace keyvant {

class PVUser;

// The card listing every account signed in on the device: a row makes its account current, the
// add buttons start a sign-in, and in manage mode a row's button signs its account out. Given an
// account of a sign-out link, it starts that sign-out once it is on screen. A tap outside the card
// closes a presented chooser; as the window's root, closing it, or choosing the current account,
// leads into the app. Views built in code by PVAccountChooserScene.
class PVAccountChooserViewController : public platform::ui::ViewController,
                                       public DeleteAccount,
                                       public platform::ui::TableViewDataSource,
                                       public platform::ui::TableViewDelegate,
                                       public platform::ui::GestureRecognizerDelegate {
 public:
  static constexpr double kRowHeight = 112;

  void deleteAccount(const std::shared_ptr<PVUser>& user) override;

  // In the account store's order, read once as the view loads.
  std::vector<std::shared_ptr<PVUser>> users;
  std::weak_ptr<platform::ui::View> viewSigninWithAnotherAccount;
  std::weak_ptr<platform::ui::Button> buttonManage;
  std::weak_ptr<platform::ui::Button> backButton;
  std::weak_ptr<platform::ui::TableView> tableAccounts;
  std::weak_ptr<platform::ui::View> contentView;
  std::weak_ptr<platform::ui::LayoutConstraint> tableHeightConstraint;
  std::weak_ptr<platform::ui::LayoutConstraint> contentHeightConstraint;
  std::weak_ptr<platform::ui::Button> buttonAddAccount;
  std::weak_ptr<platform::ui::Button> buttonSigninWithAnotherAccount;
  // Manage mode: rows show their sign-out buttons.
  bool showLogoutButtons = false;
  // The account a sign-out link asked to sign out; its sign-out starts when the chooser appears.
  std::shared_ptr<PVUser> logoutRequestUser;

  // A tap outside the card.
  virtual void dismissView();
  double heightForRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  void didSelectRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  virtual void addAccount(platform::ui::Control& sender);
  virtual void manageAccounts(platform::ui::Control& sender);
  virtual void backButtonClicked(platform::ui::Control& sender);
  virtual void closeButtonClicked(platform::ui::Control& sender);

  // Only touches outside the card close it.
  bool shouldReceiveTouch(platform::ui::GestureRecognizer& recognizer,
                          const std::shared_ptr<platform::ui::View>& touchedView) override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

 private:
  void sizeToAccounts();
  void tintButtons();
  void setManageMode(bool manage);
  // The window's root: nothing lies beneath to close to.
  bool isRoot() const;
  // Where the app would start for the current account, the chooser again when there is none.
  void leaveForTheApp();
  // Makes the account current and, once the launch sync has refreshed it, shows its screen.
  void switchTo(const std::shared_ptr<PVUser>& user);
};

}  // namespace keyvant
