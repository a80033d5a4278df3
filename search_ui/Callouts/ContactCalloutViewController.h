#pragma once

#include <memory>

#include "search_ui/Callouts/UserDetailsCalloutViewController.h"

namespace searchkit {

// The card of a Rolla, Helpa or rereverov contact or department: the person card and its rows.
class ContactCalloutViewController : public UserDetailsCalloutViewController {
 public:
  // The person card's scene taken over; none without it.
  static std::shared_ptr<ContactCalloutViewController> vcInstanceFromStoryboard() {
    return cardFromStoryboard<ContactCalloutViewController>();
  }

  void viewDidLoad() override;
};

}  // namespace searchkit
