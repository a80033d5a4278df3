/*
 * Builds the action list behind a callout's more button from the quick actions of the tapped
 * search row, then presents it. The same model also feeds the optional sheet for opening the row
 * in the service's app.
 */
#include "search_ui/Callouts/CalloutQuickActions.h"

#include <algorithm>

#include "search_ui/QuickActions/QuickActionsUtil.h"
#include "search_ui/QuickActions/ServiceDeepLinkHandlerAlert.h"

namespace searchkit {

void showCalloutQuickActions(const std::string& serviceName,
                             const std::weak_ptr<TableViewController>& resultsTable,
                             const std::optional<platform::ui::IndexPath>& resultCellIndexPath,
                             platform::ui::BarButtonItem& sender,
                             std::shared_ptr<ServiceDeepLinkHandlerAlert>* deepLinkHandler) {
  const auto table = resultsTable.lock();
  const auto model = table && resultCellIndexPath ? QuickActionsUtil::getQuickActionsForService(
                                                        serviceName, *resultCellIndexPath, table)
                                                  : nullptr;
  // Done before the check for a model, so the caller's sheet is replaced even when there is no
  // row. The handler shares ownership of the model, which therefore lives as long as the sheet.
  if (deepLinkHandler) {
    *deepLinkHandler = std::make_shared<ServiceDeepLinkHandlerAlert>(
        serviceName, model ? model->searchCellResultModel : nullptr, [model](platform::ui::AlertAction&) {
          QuickActionsUtil::open(QuickActions::openInNativeApp, model);
        });
  }
  if (!model) return;
  auto& actions = model->actions;
  // Both changes are made in the model itself, as that is what gets shown: A, `openInSameApp`, B
  // becomes B, A.
  std::reverse(actions.begin(), actions.end());
  // The callout is the row opened already.
  std::erase(actions, QuickActions::openInSameApp);
  QuickActionsUtil::showCalloutAlert(model, sender.shared_from_this());
}

}  // namespace searchkit
