#pragma once

#include <memory>

#include "platform/images/ImageManager.h"

namespace platform::ui {
class ImageView;
}

namespace platform::images {

// Loads into an image view the way the image library does: the placeholder at once, then the
// loaded image on the main queue, unless the view has started another load meanwhile (a reused
// cell). A failed load leaves the placeholder. The completion comes on the main queue either
// way. Main thread only.
void setImage(const std::shared_ptr<ui::ImageView>& view, const URL& url,
              std::shared_ptr<const ui::Image> placeholder, ImageLoadAdjustments adjustments,
              ImageManager::Completion completion = {});

}  // namespace platform::images
