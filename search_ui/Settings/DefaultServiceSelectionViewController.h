#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "search_ui/Base/KSTableViewController.h"

namespace searchkit {

class WidgetDataFailureNotice;

// The default service chooser: the user's ordered services, a tick on the default; a tap stores
// the new default for the user and tells the host. Without a listed default no row is ticked and
// nothing scrolls; a user id that is not a decimal number shows "all" alone and stores nothing.
class DefaultServiceSelectionViewController : public KSTableViewController,
                                              public platform::ui::TableViewDataSource,
                                              public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* kCellIdentifier = "DefaultServiceTableViewCell";

  // The initial screen of the storyboard "SearchKit_DefaultServiceSelectionViewController"; none
  // when it is not this screen.
  static std::shared_ptr<DefaultServiceSelectionViewController> vcInstanceFromStoryboard();

  const std::vector<std::string>& services() const { return services_; }
  const std::string& defaultServiceName() const { return defaultServiceName_; }
  const std::optional<platform::ui::IndexPath>& selectedIndexPath() const { return selectedIndexPath_; }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  // Pops the host screen's navigation stack.
  virtual void didPressBack(platform::ui::BarButtonItem& sender);

  int numberOfRows(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  double heightForHeader(platform::ui::TableView&, int) override { return 0.001; }
  void didSelectRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

 private:
  // The user's services and default, read from the stored order.
  void loadServices();

  std::vector<std::string> services_;
  std::string defaultServiceName_ = "all";
  std::optional<platform::ui::IndexPath> selectedIndexPath_;
  std::shared_ptr<WidgetDataFailureNotice> failureNotice_;
};

}  // namespace searchkit
