#include "search_ui/Callouts/CalloutQuickActions.h"

#include <algorithm>

#include "search_ui/QuickActions/QuickActionsUtil.h"

namespace searchkit {

void showCalloutQuickActions(const std::string& serviceName,
                             const std::weak_ptr<TableViewController>& resultsTable,
                             const std::optional<platform::ui::IndexPath>& resultCellIndexPath,
                             platform::ui::BarButtonItem& sender) {
  const auto table = resultsTable.lock();
  if (!table || !resultCellIndexPath) return;
  const auto model = QuickActionsUtil::getQuickActionsForService(serviceName, *resultCellIndexPath, table);
  auto& actions = model->actions;
  std::reverse(actions.begin(), actions.end());
  if (const auto same = std::find(actions.begin(), actions.end(), QuickActions::openInSameApp);
      same != actions.end()) {
    actions.erase(same);
  }
  QuickActionsUtil::showCalloutAlert(model, sender.shared_from_this());
}

}  // namespace searchkit
