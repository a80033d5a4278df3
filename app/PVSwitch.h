#pragma once

#include "platform/ui/Switch.h"

namespace keyvant {

// The app's switch: the platform's, in the app's colours, with rounded ends.
class PVSwitch : public platform::ui::Switch {
 public:
  PVSwitch();

  // Whether the control that sent a value change is a switch that is now on.
  static bool switchedOn(const platform::ui::Control& sender);

  void layoutSubviews() override;
};

}  // namespace keyvant
