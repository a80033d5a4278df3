#pragma once

#include "platform/ui/Switch.h"

namespace keyvant {

// The app's switch: the platform's, in the app's colours.
class PVSwitch : public platform::ui::Switch {
 public:
  PVSwitch();
};

}  // namespace keyvant
