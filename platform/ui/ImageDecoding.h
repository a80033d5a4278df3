#pragma once

#include <optional>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/ui/Size.h"

namespace platform::ui {

// The pixel size of a whole PNG or JPEG image; absent for any other bytes, also a cut-off image,
// and for an image with a side longer than any screen's, which is refused from its header.
std::optional<Size> decodedImageSize(const Data& bytes);

// Interleaved 8-bit RGB rows, top to bottom.
struct RGBRows {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<unsigned char> rgb;
};

// The pixels of a whole JPEG image; absent for any other bytes.
std::optional<RGBRows> decodeJPEGRows(const Data& bytes);

}  // namespace platform::ui
