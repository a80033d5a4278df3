/*
 * Marks refreshing before sending the event, so an action may end it at once.
 */
#include "platform/ui/RefreshControl.h"

namespace platform::ui {

void RefreshControl::pull() {
  if (refreshing_ || !isEnabled()) return;
  refreshing_ = true;
  sendActions(ControlEvent::valueChanged);
}

}  // namespace platform::ui
