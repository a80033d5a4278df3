/*
 * Turns a photo's bytes into a fitted thumbnail, or hands them over unchanged with the file
 * address. No thumbnail is kept here, so asking twice decodes and draws twice.
 */
#include "platform/photos/PhotoImageManager.h"

#include <algorithm>

#include "platform/graphics/ImageContext.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/Image.h"

namespace platform::photos {

PhotoImageManager& PhotoImageManager::defaultManager() {
  static PhotoImageManager manager;
  return manager;
}

void PhotoImageManager::requestThumbnail(const PhotoAsset& asset, ui::Size targetSize,
                                         const ImageHandler& handler) const {
  const auto photo = ui::Image::fromData(asset.bytes());
  if (!photo || photo->size().width <= 0 || photo->size().height <= 0) {
    handler(nullptr);
    return;
  }
  // The smaller ratio keeps both sides inside the target: 4000x3000 into 200x200 gives min(0.05,
  // 0.067) = 0.05, so 200x150. The factor has no cap at 1, so a smaller photo is enlarged.
  const double factor =
      std::min(targetSize.width / photo->size().width, targetSize.height / photo->size().height);
  const ui::Size fitted{photo->size().width * factor, photo->size().height * factor};
  graphics::ImageContext context(fitted, false, 1);
  context.drawImage(*photo, {{0, 0}, fitted});
  handler(context.image());
}

void PhotoImageManager::requestImageData(const PhotoAsset& asset, const DataHandler& handler) const {
  std::map<std::string, std::string> info;
  if (asset.fileURL) info[kImageFileURLKey] = *asset.fileURL;
  handler(asset.bytes(), info);
}

}  // namespace platform::photos
