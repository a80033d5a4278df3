#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"

namespace searchkit {

// A user's photo into the image view: the no-user image at once, the photo when it comes. Only an
// https address on a trusted host (URLValidator) is sent the user's token, and then only when the
// adapter gives one; any other address loads without it. Main queue only.
// A later call for the same view, or `cancelDownloadTask`, keeps this load from landing.
void kfLoadImageView(const std::shared_ptr<platform::ui::ImageView>& view, const std::string& imageURL);

// The view's pending photo load never lands (a cell reused or scrolled away).
void cancelDownloadTask(platform::ui::ImageView& view);

// The kit's four-frame loader turning in the view, 0.6 s a turn, twenty turns, while a photo is
// asked for.
void startPhotoLoader(platform::ui::ImageView& view);

// The kit's image of a user without a photo.
std::shared_ptr<const platform::ui::Image> noUserImage();

// The contacts server's address for a user without a photo, which loads nothing.
std::string placeholderPhotoURL();

}  // namespace searchkit
