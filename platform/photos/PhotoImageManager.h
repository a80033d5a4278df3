#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/ui/Size.h"

namespace platform::ui {
class Image;
}

namespace platform::photos {

struct PhotoAsset;

// The key of a data request's information that holds the photo's file address.
inline constexpr const char* kImageFileURLKey = "PHImageFileURLKey";

// Hands out a photo's pixels. Requests here are synchronous: the handler runs before the call
// returns, on the caller's thread.
class PhotoImageManager {
 public:
  using ImageHandler = std::function<void(std::shared_ptr<const ui::Image>)>;
  using DataHandler = std::function<void(const Data& data, const std::map<std::string, std::string>& info)>;

  static PhotoImageManager& defaultManager();

  // The photo scaled to fit `targetSize` (in pixels, aspect kept) at scale 1; the handler gets
  // nothing for a photo without readable pixels.
  void requestThumbnail(const PhotoAsset& asset, ui::Size targetSize, const ImageHandler& handler) const;
  // The photo's stored bytes; the information holds kImageFileURLKey when the photo has a file.
  void requestImageData(const PhotoAsset& asset, const DataHandler& handler) const;
};

}  // namespace platform::photos
