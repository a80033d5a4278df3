#pragma once

#include <memory>
#include <vector>

#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class TableView;
}

namespace keyvant {

class PVUser;

// Chooses which signed-in account keeps the synced codes. The choice stays on the device: it is
// stored with sync switched off, and the chooser pops itself. The rows are read once, as the view
// loads. Main queue only.
class PVTPAChooserViewController : public platform::ui::ViewController,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 112;

  std::vector<std::shared_ptr<PVUser>> users;
  std::weak_ptr<platform::ui::TableView> tableAccounts;

  void loadView() override;
  void viewDidLoad() override;

  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  double heightForRow(platform::ui::TableView&, const platform::ui::IndexPath&) override {
    return kRowHeight;
  }
  double estimatedHeightForRow(platform::ui::TableView&, const platform::ui::IndexPath&) override {
    return kRowHeight;
  }
  void didSelectRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

 private:
  void confirmChoice(const PVUser& chosen);
};

}  // namespace keyvant
