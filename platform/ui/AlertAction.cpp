/*
 * Creates alert choices and passes a change of their enabled state on to the button showing them.
 */
#include "platform/ui/AlertAction.h"

#include "platform/ui/Button.h"

namespace platform::ui {

std::shared_ptr<AlertAction> AlertAction::make(std::optional<std::string> title, AlertActionStyle style,
                                               Handler handler) {
  return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
}

void AlertAction::setEnabled(bool enabled) {
  enabled_ = enabled;
  // Weak and empty until AlertController builds its rows, so the change then waits in enabled_.
  if (auto button = button_.lock()) button->setEnabled(enabled);
}

}  // namespace platform::ui
