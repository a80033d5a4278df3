#pragma once

#include <cstdint>
#include <memory>

#include "platform/images/ImageManager.h"

namespace platform::ui {
class ImageView;
}

namespace platform::images {

// Loads into an image view the way the image library does: the placeholder at once, then the
// loaded image on the main queue, unless the view has started another load meanwhile (a reused
// cell) or its load was cancelled. A failed load leaves the placeholder. The completion comes on
// the main queue either way. Main thread only.
void setImage(const std::shared_ptr<ui::ImageView>& view, const URL& url,
              std::shared_ptr<const ui::Image> placeholder, ImageLoadAdjustments adjustments,
              ImageManager::Completion completion = {});

// Claims the view for a load still being prepared (a token to fetch first): from now on no load
// begun before lands, and `setImageIfStillPrepared` goes ahead only with this mark. Main thread only.
std::uint64_t prepareImageLoad(ui::ImageView& view);

// `setImage` for the load `prepareImageLoad` answered `mark` for; nothing when the view has been
// given another load or cancelled since.
void setImageIfStillPrepared(const std::shared_ptr<ui::ImageView>& view, std::uint64_t mark, const URL& url,
                             std::shared_ptr<const ui::Image> placeholder, ImageLoadAdjustments adjustments,
                             ImageManager::Completion completion = {});

// The view's pending load, started or prepared, never lands. Main thread only.
void cancelImageLoad(ui::ImageView& view);

}  // namespace platform::images
