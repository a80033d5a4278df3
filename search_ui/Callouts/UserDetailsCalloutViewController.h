#pragma once

#include <memory>

#include "platform/ui/TableView.h"
#include "search_ui/Base/KSViewController.h"

namespace searchkit {

// The person card. The callout screens are still to come.
class UserDetailsCalloutViewController : public KSViewController {
 public:
  // Carries the error view.
  std::shared_ptr<platform::ui::TableView> empDetailsTableView = std::make_shared<platform::ui::TableView>();
};

}  // namespace searchkit
