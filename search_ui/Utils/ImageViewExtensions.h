#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"

namespace searchkit {

// A user's photo into the image view: the no-user image at once, the photo when it comes. Only an
// https address on a trusted host (URLValidator) is sent the user's token, and then only when the
// adapter gives one; any other address loads without it. Main queue only.
void kfLoadImageView(const std::shared_ptr<platform::ui::ImageView>& view, const std::string& imageURL);

// The contacts server's address for a user without a photo, which loads nothing.
std::string placeholderPhotoURL();

}  // namespace searchkit
