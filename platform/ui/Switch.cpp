/*
 * A tap stores the flipped state first, then tells listeners, so they read the new one.
 */
#include "platform/ui/Switch.h"

namespace platform::ui {

void Switch::setOn(bool on, bool) { on_ = on; }

void Switch::handleTap() {
  setOn(!on_, true);
  sendActions(ControlEvent::valueChanged);
}

}  // namespace platform::ui
