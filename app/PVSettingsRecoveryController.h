#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class Control;
class Label;
class LayoutConstraint;
class TableView;
class View;
}  // namespace platform::ui

namespace keyvant {

class LoadFailureView;

// The account's means of recovery: the sync passphrase, the backup codes and the recovery numbers
// the accounts server holds, which it lists afresh on every appearance and deletes one by one.
class PVSettingsRecoveryController : public platform::ui::ViewController,
                                     public platform::ui::TableViewDataSource,
                                     public platform::ui::TableViewDelegate {
 public:
  struct MobileNumber {
    std::string number;
    bool isPrimary = false;
    // Absent when the server gave none: such a number cannot be deleted.
    std::optional<std::string> encryptedNumber;
  };

  static constexpr double kRowHeight = 44;

  std::weak_ptr<platform::ui::View> viewPassphrase;
  std::weak_ptr<platform::ui::View> viewBackupCodes;
  std::weak_ptr<platform::ui::View> viewRecoveryNumber;
  std::weak_ptr<platform::ui::TableView> tableMobile;
  std::weak_ptr<platform::ui::LayoutConstraint> heightTableMobile;
  std::weak_ptr<platform::ui::Label> labelMobileTitle;
  std::weak_ptr<platform::ui::Label> labelBackupcodesTitle;
  std::weak_ptr<platform::ui::Label> labelPassphraseTitle;
  std::weak_ptr<platform::ui::Label> labelMobileDesc;
  std::weak_ptr<platform::ui::Label> labelBackupcodesDesc;
  std::weak_ptr<platform::ui::Label> labelPassphraseDesc;
  std::weak_ptr<platform::ui::Button> buttonPassphrase;
  std::weak_ptr<platform::ui::Button> buttonMobile;
  std::weak_ptr<platform::ui::Button> buttonBackupcodes;
  std::weak_ptr<platform::ui::Label> labelEnabled;
  std::vector<MobileNumber> mobileNumberArray;

  // The numbers of a reply's "mfamobile" list of objects, in order.
  static std::vector<MobileNumber> numbersFrom(const nlohmann::json& list);

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  void addPassphrase(platform::ui::Control& sender);
  void addRecoveryNumber(platform::ui::Control& sender);
  void generateCodes(platform::ui::Control& sender);
  void deleteNumberTapped(platform::ui::Control& sender);

  int numberOfRows(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& table,
                                                          const platform::ui::IndexPath& indexPath) override;
  double heightForRow(platform::ui::TableView&, const platform::ui::IndexPath&) override { return kRowHeight; }
  double heightForHeader(platform::ui::TableView&, int) override { return 0; }

 private:
  void setTitles();
  void fetchNumbers();
  void fitNumberList();
  void deleteNumber(const std::string& encryptedNumber);
  // Whether the current account's number (by its identifier) is being deleted, from this screen
  // or one left: each is sent once, its row showing it.
  static bool isDeleting(const std::string& encryptedNumber);

  // Under the number list while the numbers could not be fetched.
  std::weak_ptr<LoadFailureView> loadFailure_;
};

}  // namespace keyvant
