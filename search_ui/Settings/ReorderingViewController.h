#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "search_ui/Base/KSTableViewController.h"
#include "search_ui/Settings/AppReorderingDataSource.h"

namespace searchkit {

// A two-list reorder screen: "Include" above "More Apps". "Edit" copies both lists into working
// copies that every edit changes; "Done" commits them and has the data source save them, "Cancel"
// drops them. The last included item can be neither deleted nor moved away.
class ReorderingViewController : public KSTableViewController,
                                 public platform::ui::TableViewDataSource,
                                 public platform::ui::TableViewDelegate {
 public:
  using Apps = AppReorderingDataSource::Apps;

  static constexpr const char* kStoryboardName = "ReorderingViewController";
  static constexpr const char* kCellIdentifier = "AppReOrderingCell";

  // Held weakly: the service editor is its own data source.
  std::shared_ptr<AppReorderingDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<AppReorderingDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
  }
  const Apps& includedApps() const { return includedApps_; }
  const Apps& excludedApps() const { return excludedApps_; }
  const Apps& tempIncludedApps() const { return tempIncludedApps_; }
  const Apps& tempExcludedApps() const { return tempExcludedApps_; }
  bool isTableViewEditable() const { return isTableViewEditable_; }

  void viewDidLoad() override;

  // Loads the committed lists from the data source, sets the titles again and reloads.
  virtual void initDataSource();
  // A 60-point high header across the table with the title centred.
  virtual void addTableViewHeader(const std::string& title);
  virtual void addRightNavigaitonButton(platform::ui::BarButtonItem::Action handler);
  // Entering edit mode makes the working copies; leaving it commits them.
  virtual void updateAppChanges();
  // Flips edit mode, with the bar's buttons.
  virtual void updateTableView();
  virtual void editOrDoneButtonTapped(platform::ui::BarButtonItem& sender);
  virtual void cancelButtonPressed();
  // While editing, working lists that differ from the committed ones: an order not yet saved.
  bool holdsUnsentInput() const override;

  int numberOfSections(platform::ui::TableView&) override { return 2; }
  int numberOfRows(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  std::optional<std::string> titleForHeader(platform::ui::TableView&, int section) override;
  bool canEditRow(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;
  bool canMoveRow(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;
  void commitEditingStyle(platform::ui::TableView& tableView, platform::ui::TableViewCellEditingStyle style,
                          const platform::ui::IndexPath& indexPath) override;
  void moveRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& source,
               const platform::ui::IndexPath& destination) override;

  double heightForHeader(platform::ui::TableView&, int) override { return 20; }
  double heightForFooter(platform::ui::TableView&, int) override { return 0; }
  platform::ui::TableViewCellEditingStyle editingStyleForRow(
      platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;
  std::optional<std::string> titleForDeleteConfirmationButton(platform::ui::TableView&,
                                                              const platform::ui::IndexPath&) override {
    return "Disable";
  }

 protected:
  // The list a section shows: the working copy while editing, else the committed one; none for
  // any section past the second.
  Apps* shownApps(int section);

 private:
  // The screen title and table header from the data source, or the fallback texts without one.
  void applyTitles();
  // A bar action that reaches this screen while it lives.
  platform::ui::BarButtonItem::Action toSelf(
      void (ReorderingViewController::*method)(platform::ui::BarButtonItem&));

  std::weak_ptr<AppReorderingDataSource> dataSource_;
  Apps includedApps_;
  Apps excludedApps_;
  Apps tempIncludedApps_;
  Apps tempExcludedApps_;
  bool isTableViewEditable_ = false;
};

}  // namespace searchkit
