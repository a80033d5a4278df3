#pragma once

#include <memory>
#include <optional>

#include "platform/ui/IndexPath.h"

#include "platform/ui/TableView.h"
#include "search_ui/Base/KSViewController.h"

namespace searchkit {

class ResultViewModel;
class TableViewController;

// The Salix record callout. The callout screens are still to come: its retry sends nothing yet.
class SalixCalloutViewController : public KSViewController {
 public:
  // Carries the error view.
  std::shared_ptr<platform::ui::TableView> tableView = std::make_shared<platform::ui::TableView>();

  // Sends the screen's callout request again.
  virtual void searchAndLoadData() {}

  static std::shared_ptr<SalixCalloutViewController> vcInstanceFromStoryboard() {
    return std::make_shared<SalixCalloutViewController>();
  }
  std::shared_ptr<ResultViewModel> salixResult;
  std::weak_ptr<TableViewController> searchResultTableView;
  std::optional<platform::ui::IndexPath> resultCellIndexPath;
};

}  // namespace searchkit
