#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/IndexPath.h"
#include "search_ui/QuickActions/QuicActionDataModel.h"
#include "search_ui/QuickActions/QuickActions.h"

namespace searchkit {

class TableViewController;

// Finds, shows and runs a result row's quick actions. Which actions a row offers, their titles
// and what each does are still to come: a row's actions come from a table filled through
// `setActions`, a title is the action's code name, and running one records it. Main thread.
class QuickActionsUtil {
 public:
  struct Opened {
    QuickActions action;
    std::string serviceName;
    platform::ui::IndexPath indexPath;

    bool operator==(const Opened&) const = default;
  };

  // A new model for the row: its actions (none for a row the table does not hold), service, place
  // and results list.
  static std::shared_ptr<QuicActionDataModel> getQuickActionsForService(
      const std::string& serviceName, const platform::ui::IndexPath& indexPath,
      const std::shared_ptr<TableViewController>& currentTableVC);

  // An action sheet from the key window's root screen: one row per action in the model's order,
  // then cancel, pointing at `sourceButton` where it shows as a popover; a chosen row runs
  // `open`. Without actions, the snackbar "No Quick Actions are available" instead.
  static void showCalloutAlert(const std::shared_ptr<QuicActionDataModel>& quickActionData,
                               const std::shared_ptr<platform::ui::BarButtonItem>& sourceButton);

  static void open(QuickActions actionType, const std::shared_ptr<QuicActionDataModel>& dataModel);

  static std::string getActionName(QuickActions action);

  // The actions the row of `serviceName` at `indexPath` offers, in build order.
  static void setActions(const std::string& serviceName, const platform::ui::IndexPath& indexPath,
                         std::vector<QuickActions> actions);
  // What `open` ran, oldest first.
  static const std::vector<Opened>& opened() { return opened_; }
  static void reset();

  static constexpr const char* kNoActionsMessage = "No Quick Actions are available";

 private:
  using RowKey = std::pair<std::string, platform::ui::IndexPath>;
  static inline std::map<RowKey, std::vector<QuickActions>> actionsByRow_;
  static inline std::vector<Opened> opened_;
};

}  // namespace searchkit
