#pragma once

#include <memory>
#include <optional>

#include "platform/ui/IndexPath.h"

#include "platform/ui/TableView.h"
#include "search_ui/Base/KSViewController.h"

namespace searchkit {

class ResultViewModel;
class TableViewController;

// The Blastr campaign detail callout. The callout screens are still to come: its retry sends nothing yet.
class BlastrDetailViewController : public KSViewController {
 public:
  // Carries the error view.
  std::shared_ptr<platform::ui::TableView> tableView = std::make_shared<platform::ui::TableView>();

  // Sends the screen's callout request again.
  virtual void searchAndLoadData() {}

  std::optional<platform::ui::IndexPath> resultCellIndexPath;
  std::weak_ptr<TableViewController> searchResultTableView;
  std::shared_ptr<ResultViewModel> blastrResultViewModal;
};

}  // namespace searchkit
