#pragma once

#include "platform/ui/Switch.h"

namespace keyvant {

// The app's switch: the platform's, in the app's colours, with rounded ends.
class PVSwitch : public platform::ui::Switch {
 public:
  PVSwitch();

  void layoutSubviews() override;
};

}  // namespace keyvant
