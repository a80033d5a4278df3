/*
 * Lets the base class finish loading before taking over navigation and configuring both bars.
 */
#include "search_ui/Base/KSCollectionViewController.h"

namespace searchkit {

void KSCollectionViewController::viewDidLoad() {
  CollectionViewController::viewDidLoad();
  becomeNavigationDelegate();
  configureNavigationbar();
  configureStatusbar();
}

}  // namespace searchkit
