#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace searchkit {

// `childViewController` as a child of `parent`, its view in `parent`'s view, through the full
// appearance cycle.
void add(platform::ui::ViewController& parent,
         const std::shared_ptr<platform::ui::ViewController>& childViewController);

}  // namespace searchkit
