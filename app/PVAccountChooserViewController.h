#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace keyvant {

class PVUser;

// The card listing every account signed in on the device.
class PVAccountChooserViewController : public platform::ui::ViewController {
 public:
  // The account a sign-out link asked to sign out.
  std::shared_ptr<PVUser> logoutRequestUser;
};

}  // namespace keyvant
