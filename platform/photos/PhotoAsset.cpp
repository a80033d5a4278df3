/*
 * Holds one photo's details and makes its bytes on first reading, once even when several threads
 * ask together.
 */
#include "platform/photos/PhotoAsset.h"

#include <utility>

namespace platform::photos {

PhotoAsset::PhotoAsset(std::string localIdentifier, std::string filename, double creationDate, Drawing draw,
                       std::optional<std::string> fileURL)
    : localIdentifier(std::move(localIdentifier)),
      filename(std::move(filename)),
      creationDate(creationDate),
      fileURL(std::move(fileURL)),
      draw_(std::move(draw)) {}

const Data& PhotoAsset::bytes() const {
  std::call_once(drawn_, [this] {
    bytes_ = draw_();
    // Releases whatever the drawing function captured, since it is not needed again.
    draw_ = nullptr;
  });
  return bytes_;
}

}  // namespace platform::photos
