#pragma once

#include "search_ui/Callouts/UserDetailsCalloutViewController.h"

namespace searchkit {

// The Blastr subscriber card. The callout screens are still to come: its retry sends nothing yet.
class BlastrCalloutViewController : public UserDetailsCalloutViewController {
 public:
  // Sends the card's callout request again.
  virtual void searchAndLoadData() {}
};

}  // namespace searchkit
