/*
 * Builds image views that start with touches off.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/Image.h"

namespace platform::ui {

// The base reads the size before `image` is moved from; a null image gives an empty frame.
ImageView::ImageView(std::shared_ptr<const Image> image)
    : View(Rect({0, 0}, image ? image->size() : Size{})), image_(std::move(image)) {
  setUserInteractionEnabled(false);
}

ImageView::ImageView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

}  // namespace platform::ui
