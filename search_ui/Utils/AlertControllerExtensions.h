#pragma once

#include <memory>

#include "platform/ui/AlertController.h"

namespace searchkit {

// A tap beside the alert, on the view that holds its view, dismisses it, animated; nothing while
// the alert's view is in no view.
void addTapOnOutSideToDismiss(const std::shared_ptr<platform::ui::AlertController>& alert);

}  // namespace searchkit
