#pragma once

#include <string>

#include "app/Authenticator/AuthCodeListController.h"

namespace keyvant {

// The guest mode's code list: the shared list, whose sync button leads to the first tab and whose
// scanner asks for the camera by itself.
class PVGuestAuthViewController : public AuthCodeListController {
 public:
  void viewDidLoad() override;

  void clickSync() override;
  void pullToRefresh();

 protected:
  std::pair<std::string, std::string> coachMarkKeys() const override {
    return {"Coach_GuestTPAuth_Tap", "Coach_GuestTPAuth_LongPress"};
  }
  void openScanner() override { presentScanner(); }
};

}  // namespace keyvant
