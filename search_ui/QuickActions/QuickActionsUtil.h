#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
  static std::shared_ptr<const platform::ui::Image> getImage(QuickActions action, const QuicActionDataModel& dataModel);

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

  // Stand-ins until the catalogue lands: a row's actions come from a table filled through
  // `setActions`, a title is the action's code name, and running one records it.
  struct Opened {
    QuickActions action;
    std::string serviceName;
    platform::ui::IndexPath indexPath;

    bool operator==(const Opened&) const = default;
  };
  static std::string getActionName(QuickActions action);
  static void setActions(const std::string& serviceName, const platform::ui::IndexPath& indexPath,
                         std::vector<QuickActions> actions);
  static const std::vector<Opened>& opened() { return opened_; }
  static void reset();

 private:
  using RowKey = std::pair<std::string, platform::ui::IndexPath>;
  static inline std::map<RowKey, std::vector<QuickActions>> actionsByRow_;
  static inline std::vector<Opened> opened_;
};

}  // namespace searchkit
