#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Data.h"

namespace platform::photos {

// One photo of the library: its bytes as stored (PNG or JPEG), its file name, creation time
// (seconds since 1970) and, when the library keeps it in a file, that file's address. Any thread.
struct PhotoAsset {
  using Drawing = std::function<Data()>;

  // `draw` makes the bytes the first time they are read.
  PhotoAsset(std::string localIdentifier, std::string filename, double creationDate, Drawing draw,
             std::optional<std::string> fileURL);
  PhotoAsset(const PhotoAsset&) = delete;
  PhotoAsset& operator=(const PhotoAsset&) = delete;

  const Data& bytes() const;

  const std::string localIdentifier;
  const std::string filename;
  const double creationDate;
  const std::optional<std::string> fileURL;

 private:
  mutable std::once_flag drawn_;
  mutable Drawing draw_;
  mutable Data bytes_;
};

}  // namespace platform::photos
