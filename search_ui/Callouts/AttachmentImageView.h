#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Rect.h"

namespace searchkit {

// The small paper-clip badge of results that carry attachments: a disc of the theme's background
// with the clip tinted in the theme colour. It places and sizes itself, whatever frame it is made
// with.
class AttachmentImageView : public platform::ui::ImageView {
 public:
  static constexpr const char* kImageName = "searchsdk-attachment";
  static constexpr double kPadding = 6;

  // As a nib makes it.
  AttachmentImageView();
  explicit AttachmentImageView(platform::ui::Rect frame);

  void configureImageView();
};

}  // namespace searchkit
