#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "search_ui/QuickActions/QuickActions.h"

namespace searchkit {

class TableViewController;

// One result row's quick actions, in the order they were built, and the row they act on.
struct QuicActionDataModel {
  std::vector<QuickActions> actions;
  std::string serviceName;
  platform::ui::IndexPath indexPath;
  // The results list showing the row; not owned.
  std::weak_ptr<TableViewController> tableVC;
};

}  // namespace searchkit
