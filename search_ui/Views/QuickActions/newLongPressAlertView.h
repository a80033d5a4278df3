#pragma once

#include <memory>

#include "platform/foundation/NotificationToken.h"
#include "platform/ui/TableViewController.h"
#include "search_ui/QuickActions/QuicActionDataModel.h"
#include "search_ui/Views/KSAlertViewController.h"
#include "search_ui/Views/QuickActions/RowCopyTable.h"

namespace searchkit {

// The phone's quick-action sheet: a copy of the pressed row above the actions; tapping the copy
// opens the row. It keeps the model in the slot when it is made, and empties the slot when it goes
// only while the slot still holds that model (a newer sheet may have put its own there). Main
// thread.
class newLongPressAlertView : public KSAlertViewController, public RowCopyTable {
 public:
  explicit newLongPressAlertView(
      std::optional<std::string> title = std::nullopt, std::optional<std::string> message = std::nullopt,
      platform::ui::AlertControllerStyle style = platform::ui::AlertControllerStyle::actionSheet);
  ~newLongPressAlertView() override;

  // The model of the quick-action list on screen, or about to be; one for the process.
  static inline std::shared_ptr<QuicActionDataModel> quickActionDataModel =
      std::make_shared<QuicActionDataModel>();

  // The alert's content: a plain table showing the row's copy.
  std::shared_ptr<platform::ui::TableViewController> tableViewController;
  // The model the sheet was made with.
  const std::shared_ptr<QuicActionDataModel>& dataModel() const { return dataModel_; }

  // Sets the table up; a screen cannot hand itself to its table before it is made.
  void viewDidLoad() override;

  // The table: one row, the copy, as tall as its content.
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  // The copy closes the sheet, then the list opens the row as a tap there would.
  void didSelectRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

 private:
  // Both preferred sizes follow the table's content.
  void contentSizeChanged(platform::ui::Size size);

  std::shared_ptr<QuicActionDataModel> dataModel_;
  platform::NotificationToken contentSizeObservation_;
};

}  // namespace searchkit
