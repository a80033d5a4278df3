#pragma once

#include <memory>

#include "platform/ui/NavigationController.h"
#include "search_ui/SearchResults/ResultVCSearchBar.h"

namespace searchkit {

// A navigation stack with the results search bar as its own title view.
class KSNavigationController : public platform::ui::NavigationController {
 public:
  using NavigationController::NavigationController;

  void viewDidLoad() override;

  std::shared_ptr<ResultVCSearchBar> searchBar = std::make_shared<ResultVCSearchBar>();
};

}  // namespace searchkit
