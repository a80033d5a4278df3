#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BottomPresent.h"
#include "app/MultiUserUtil/MFAModes.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class TableView;
}

namespace keyvant {

class PVPreferredOptionsDelegate;

// The bottom sheet on which the user picks the current account's preferred MFA mode. The selected
// row opens to show its animation; confirming hands the row to the delegate, which closes the
// sheet. Nothing is sent or stored here.
class PVSelectModeViewController : public platform::ui::ViewController,
                                   public BottomPresent,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate {
 public:
  static constexpr double kOpenRowHeight = 280;
  static constexpr double kClosedRowHeight = 78;

  std::weak_ptr<platform::ui::View> viewTableContent;
  std::weak_ptr<platform::ui::TableView> tableModes;
  std::vector<MFAModes> modes;
  // One per row.
  std::vector<std::string> animationStrings;
  std::weak_ptr<PVPreferredOptionsDelegate> delegate;
  // Chooses the passwordless animations.
  bool isPasswordless = false;

  const std::optional<platform::ui::IndexPath>& selectedIndexPath() const { return selectedIndexPath_; }
  // Re-lays out the rows, so the new row opens and the old one closes.
  void setSelectedIndexPath(std::optional<platform::ui::IndexPath> indexPath);

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  double contentViewHeight() override;
  void tapToDismiss();
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  double heightForRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  void didSelectRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  void savePreferredMode();

 private:
  std::optional<platform::ui::IndexPath> selectedIndexPath_;
};

}  // namespace keyvant
