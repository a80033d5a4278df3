#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Control;
class Label;
class LayoutConstraint;
class TableView;
}  // namespace platform::ui

namespace keyvant {

class LoadFailureView;
class RoundedButton;

// The account's backup verification codes, fetched on each load behind the owner check when the
// account asks for it; a row copies its code, the share button sends them all. Nothing of the list
// shows before codes came: a check or fetch that failed says so, with a way to try again.
class PVBackupCodeViewController : public platform::ui::ViewController,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 70;
  static constexpr double kListHeight = 360;

  std::weak_ptr<platform::ui::TableView> tableBackupCodes;
  std::weak_ptr<platform::ui::LayoutConstraint> tableHeightConstraint;
  std::weak_ptr<platform::ui::Label> labelCodeDescription;
  std::weak_ptr<RoundedButton> buttonSHare;
  // As shown: grouped by four.
  std::vector<std::string> backupCodes;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void shareButtonClicked(platform::ui::Control& sender);
  // The text the share sheet carries.
  std::string shareText() const;

  int numberOfRows(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& table,
                                                          const platform::ui::IndexPath& indexPath) override;
  double heightForRow(platform::ui::TableView&, const platform::ui::IndexPath&) override { return kRowHeight; }
  void didSelectRow(platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) override;

 private:
  void setTitles();
  void showBackupCodes();
  void fetchBackupCodesAndReload();
  void showNoMFA();
  // The codes came: the list, its explanation and the share button, which shows only with codes.
  void showCodes(std::vector<std::string> shown);
  // What failed and why in place of the list; "Try again" runs `retry`.
  void showLoadFailure(const std::string& why, void (PVBackupCodeViewController::*retry)());
  void showKeepSafePopUp();

  bool noMFAPending_ = false;
  bool onScreen_ = false;
  std::weak_ptr<LoadFailureView> loadFailure_;
};

}  // namespace keyvant
