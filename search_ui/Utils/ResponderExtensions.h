#pragma once

#include <memory>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace searchkit {

// The first screen up the view's responder chain, from the view that holds it; none at the
// chain's end.
std::shared_ptr<platform::ui::ViewController> getParentViewController(const platform::ui::View& view);

}  // namespace searchkit
