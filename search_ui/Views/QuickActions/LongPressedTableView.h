#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/ui/TableView.h"
#include "search_ui/Base/KSTableViewController.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"
#include "search_ui/Views/QuickActions/RowCopyTable.h"

namespace searchkit {

// The in-place copy of a long-pressed row: a one-row table drawn above everything, as tall as the
// copy, kept between the top bar's bottom (110 points) and the screen's bottom edge. Main thread.
class LongPressedTableView : public KSTableViewController, public RowCopyTable {
 public:
  // Nothing is kept above this line of the screen.
  static constexpr double kTopEdge = 110;

  LongPressedTableView(platform::ui::TableViewStyle style, std::string serviceName,
                       std::shared_ptr<ResultViewModel> resultViewModal);

  bool isRefreshSearchRequestHappened = false;
  std::string serviceName;
  platform::ui::TableViewStyle style;
  std::shared_ptr<ResultViewModel> resultViewModal;
  std::map<int, std::string> allTabSectionNames;

  // Reloads the table on the next main-queue turn.
  void reload();

  void viewDidLoad() override;
  // The view takes the table's content size, then moves back on screen.
  void viewDidLayoutSubviews() override;
  void viewWillTransition(platform::ui::Size size,
                          const std::shared_ptr<platform::ui::TransitionCoordinator>& coordinator) override;

  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
};

}  // namespace searchkit
