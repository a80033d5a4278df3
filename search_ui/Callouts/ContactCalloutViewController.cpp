/*
 * Shows the table of rows once the person card's own set-up has run.
 */
#include "search_ui/Callouts/ContactCalloutViewController.h"

namespace searchkit {

void ContactCalloutViewController::viewDidLoad() {
  UserDetailsCalloutViewController::viewDidLoad();
  showRowsTable();
}

}  // namespace searchkit
