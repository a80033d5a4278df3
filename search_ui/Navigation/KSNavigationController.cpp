/*
 * Puts the search bar into the controller's own navigation item once its view has loaded.
 */
#include "search_ui/Navigation/KSNavigationController.h"

#include "platform/ui/NavigationItem.h"

namespace searchkit {

void KSNavigationController::viewDidLoad() {
  NavigationController::viewDidLoad();
  navigationItem().setTitleView(searchBar);
}

}  // namespace searchkit
