/*
 * Reduces a control's flags to one state and runs the actions stored per event; a tap takes the
 * same route as an event sent from code.
 */
#include "platform/ui/Control.h"

namespace platform::ui {

ControlState Control::state() const {
  if (!enabled_) return ControlState::disabled;
  if (selected_) return ControlState::selected;
  if (highlighted_) return ControlState::highlighted;
  return ControlState::normal;
}

bool Control::hasActions(ControlEvent event) const {
  auto found = actions_.find(event);
  // An event with no entry and an entry whose list is empty both count as having no actions.
  return found != actions_.end() && !found->second.empty();
}

void Control::sendActions(ControlEvent event) {
  auto found = actions_.find(event);
  if (found == actions_.end()) return;
  auto actions = found->second;  // an action may change the control's actions
  actions.send(*this);
}

void Control::handleTap() { sendActions(ControlEvent::touchUpInside); }

}  // namespace platform::ui
