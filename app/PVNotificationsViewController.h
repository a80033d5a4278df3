/*
 * Declares a table screen that is its own data source and its own row delegate, and that also
 * receives the change-password callback. The rows come from one in-memory list, which the table
 * callbacks and the reload path share.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/ChangePasswordDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class ImageView;
class Label;
class TableView;
}  // namespace platform::ui

namespace keyvant {

class UserNotifications;

// The current account's recent security alerts, as stored from their pushes, newest first. Read
// again on every appearance; nothing is asked of the server and nothing is written.
class PVNotificationsViewController : public platform::ui::ViewController,
                                      public platform::ui::TableViewDataSource,
                                      public platform::ui::TableViewDelegate,
                                      public ChangePasswordDelegate {
 public:
  // The outlets are weak: the screen does not keep its views alive, so each use has to lock the
  // pointer and allow for null.
  std::weak_ptr<platform::ui::ImageView> imageNoNotification;
  std::weak_ptr<platform::ui::Label> labelNoNotification;
  // Absent and empty are different states here, so test the optional before taking a size or an
  // element from it.
  std::optional<std::vector<std::shared_ptr<UserNotifications>>> userNotifications;
  std::weak_ptr<platform::ui::TableView> tableNotifications;
  std::weak_ptr<platform::ui::Label> labelTitle;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  void checkAndReloadData();
  void changePassword() override;
  double heightForRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;

 private:
  void loadNotifications();
};

}  // namespace keyvant
