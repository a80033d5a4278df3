#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"
#include "search_ui/QuickActions/QuickActionProperties.h"
#include "search_ui/QuickActions/QuickActions.h"

namespace searchclient {
class SearchResultsMetaData;
}  // namespace searchclient

namespace searchkit {

class TableViewController;

// One result row's quick actions, in the order they were built, with the row they act on and what
// they need of it. Filled once, then only read.
struct QuicActionDataModel {
  QuickActionProperties properties;
  std::vector<QuickActions> actions;
  std::string serviceName;
  // Empty until the row is known.
  std::optional<platform::ui::IndexPath> indexPath;
  // The results list showing the row; not owned.
  std::weak_ptr<TableViewController> tableVC;
  std::shared_ptr<ResultViewModel> searchCellResultModel = std::make_shared<ResultViewModel>("");
  // The metadata of the row's section; none when the row was not found.
  std::shared_ptr<searchclient::SearchResultsMetaData> metaData;
};

}  // namespace searchkit
