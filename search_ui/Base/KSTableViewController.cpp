/*
 * Styles both bars once the table has loaded, then registers for willShow.
 */
#include "search_ui/Base/KSTableViewController.h"

namespace searchkit {

void KSTableViewController::viewDidLoad() {
  TableViewController::viewDidLoad();
  configureNavigationbar();
  configureStatusbar();
  becomeNavigationDelegate();
}

}  // namespace searchkit
