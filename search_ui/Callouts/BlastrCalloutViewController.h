#pragma once

#include "search_ui/Callouts/UserDetailsCalloutViewController.h"

namespace searchkit {

// The Blastr subscriber card. The callout screens are still to come: its retry sends nothing yet.
class BlastrCalloutViewController : public UserDetailsCalloutViewController {
 public:
  // Sends the card's callout request again.
  virtual void searchAndLoadData() {}

  static std::shared_ptr<BlastrCalloutViewController> vcInstanceFromStoryboard() {
    return std::make_shared<BlastrCalloutViewController>();
  }
  // The last tapped subscriber, which the card reads. Main queue.
  static inline std::shared_ptr<ResultViewModel> blastrResultViewModal;
};

}  // namespace searchkit
