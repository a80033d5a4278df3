#pragma once

#include "platform/ui/ImageView.h"

namespace searchkit {

// The image view of rounded file-type icons; the result row's attachment icon is one.
class AttachmentImageView : public platform::ui::ImageView {
 public:
  using ImageView::ImageView;
};

}  // namespace searchkit
