#pragma once

#include <memory>
#include <string>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"
#include "search_ui/QuickActions/QuicActionDataModel.h"
#include "search_ui/QuickActions/QuickActions.h"

namespace searchkit {

class TableViewController;

// Finds, shows and runs a result row's quick actions. Main thread.
class QuickActionsUtil {
 public:
  QuickActionsUtil() = delete;

  // A new model for the row: its actions in build order and what they need; no actions for a row
  // the stored results do not hold or a service without quick actions.
  static std::shared_ptr<QuicActionDataModel> getQuickActionsForService(
      const std::string& serviceName, const platform::ui::IndexPath& indexPath,
      const std::shared_ptr<TableViewController>& currentTableVC);
  static std::string getActionName(QuickActions action, const QuicActionDataModel& dataModel);
  static std::shared_ptr<const platform::ui::Image> getImage(QuickActions action,
                                                             const QuicActionDataModel& dataModel);

  // The long-pressed row's actions, last built first: the phone sheet with the row's copy, or a
  // popover on `sourceView` on a pad; without actions, the snackbar "No quick actions are
  // available".
  static void showLongPressAlertView(const std::string& serviceName, const platform::ui::IndexPath& indexPath,
                                     const std::shared_ptr<TableViewController>& currentTableVC,
                                     const std::shared_ptr<platform::ui::View>& sourceView);
  // An action sheet from the key window's root screen: one row per action in the model's order,
  // then cancel, pointing at `sourceButton` where it shows as a popover; a chosen row runs
  // `open`. Without actions, the snackbar "No Quick Actions are available" instead.
  static void showCalloutAlert(const std::shared_ptr<QuicActionDataModel>& quickActionData,
                               const std::shared_ptr<platform::ui::BarButtonItem>& sourceButton);

  // Runs one action for the model's row.
  static void open(QuickActions actionType, const std::shared_ptr<QuicActionDataModel>& dataModel);

  static constexpr const char* kNoActionsMessage = "No Quick Actions are available";
  static constexpr const char* kNoLongPressActionsMessage = "No quick actions are available";
};

}  // namespace searchkit
