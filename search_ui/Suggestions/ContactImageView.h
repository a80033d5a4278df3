#pragma once

#include "platform/ui/ImageView.h"

namespace searchkit {

// The circular photo view of a person; contact rows and result rows show photos in one.
class ContactImageView : public platform::ui::ImageView {
 public:
  using ImageView::ImageView;
};

}  // namespace searchkit
