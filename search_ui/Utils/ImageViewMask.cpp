/*
 * Rounds an image view with a corner radius of half its present height, 20 for 40 points; a later
 * resize needs another call.
 */
#include "search_ui/Utils/ImageViewMask.h"

#include "platform/ui/Layer.h"

namespace searchkit {

void maskCircle(platform::ui::ImageView& view, std::shared_ptr<const platform::ui::Image> image) {
  view.setContentMode(platform::ui::ContentMode::scaleAspectFill);
  view.layer().cornerRadius = view.frame().size.height / 2;
  view.layer().masksToBounds = true;
  view.setImage(std::move(image));
}

}  // namespace searchkit
