/*
 * A map behind one mutex; images leave it as shared pointers, so clearing the map does not take
 * them from their holders.
 */
#include "platform/images/ImageCache.h"

#include <utility>

#include "platform/ui/Image.h"

namespace platform::images {

std::shared_ptr<const ui::Image> ImageCache::imageFromMemory(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const auto found = images_.find(key);
  return found == images_.end() ? nullptr : found->second;
}

void ImageCache::store(const std::string& key, std::shared_ptr<const ui::Image> image) {
  // Keeps null out of the map, so a null lookup means a missing key.
  if (!image) return;
  std::lock_guard lock(mutex_);
  images_.insert_or_assign(key, std::move(image));
}

void ImageCache::clearMemory() {
  std::lock_guard lock(mutex_);
  images_.clear();
}

}  // namespace platform::images
