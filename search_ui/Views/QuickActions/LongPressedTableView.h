#pragma once

#include "platform/ui/IndexPath.h"
#include "search_ui/Base/KSTableViewController.h"

namespace searchkit {

// The quick-action overlay over a long-pressed result row. Only its state is kept for now; its
// row copy and actions are still to come.
class LongPressedTableView : public KSTableViewController {
 public:
  // The row it was opened for.
  platform::ui::IndexPath pressedIndexPath;
};

}  // namespace searchkit
