#pragma once

#include <optional>

#include "platform/foundation/Data.h"
#include "platform/ui/Size.h"

namespace platform::ui {

// The pixel size of a whole PNG or JPEG image; absent for any other bytes, also a cut-off image.
std::optional<Size> decodedImageSize(const Data& bytes);

}  // namespace platform::ui
