#pragma once

#include <optional>

#include "platform/foundation/Data.h"

namespace platform::ui {

class Image;

// The image's pixels encoded as a baseline JPEG at `compressionQuality` (0 to 1, clamped); absent
// when the image carries no whole PNG or JPEG bytes to take the pixels from.
std::optional<Data> jpegData(const Image& image, double compressionQuality);

}  // namespace platform::ui
