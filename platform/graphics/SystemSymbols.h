#pragma once

#include <memory>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"

namespace platform::graphics {

// The symbol the platform draws for a system bar-button item shown as an image (the share item's
// box and arrow), at the screen's scale and edge to edge; none for an item shown as a title or a
// space. Main thread.
std::shared_ptr<const ui::Image> barButtonSystemItemImage(ui::BarButtonSystemItem item);

}  // namespace platform::graphics
