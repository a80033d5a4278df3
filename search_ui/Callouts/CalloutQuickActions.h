#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/IndexPath.h"

namespace searchkit {

class ServiceDeepLinkHandlerAlert;
class TableViewController;

// A callout's more button: the tapped row's quick actions in reverse order, without
// `openInSameApp`, anchored at `sender`. Nothing without the results list or the row. With
// `deepLinkHandler` it also prepares there the sheet that opens the row in the service's app.
void showCalloutQuickActions(const std::string& serviceName,
                             const std::weak_ptr<TableViewController>& resultsTable,
                             const std::optional<platform::ui::IndexPath>& resultCellIndexPath,
                             platform::ui::BarButtonItem& sender,
                             std::shared_ptr<ServiceDeepLinkHandlerAlert>* deepLinkHandler = nullptr);

}  // namespace searchkit
