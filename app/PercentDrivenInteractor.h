#pragma once

#include "platform/ui/ViewControllerTransitioning.h"

namespace keyvant {

// The interactive driver a drag feeds while it dismisses a presented screen.
class PercentDrivenInteractor : public platform::ui::PercentDrivenInteractiveTransition {
 public:
  // A drag is in progress: the dismissal is interactive only meanwhile.
  bool hasStarted = false;
  // Releasing the drag now completes the dismissal.
  bool shouldFinish = false;
};

}  // namespace keyvant
