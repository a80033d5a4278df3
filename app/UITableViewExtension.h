#pragma once

#include "platform/ui/IndexPath.h"

namespace platform::ui {
class TableView;
}

namespace keyvant {

// The app's additions to tables.
class UITableViewExtension {
 public:
  // True when `indexPath` is the last of the visible rows; false when no row is visible.
  static bool isLastVisibleCell(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath);
};

}  // namespace keyvant
