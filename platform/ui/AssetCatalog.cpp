/*
 * Holds the process-wide tables of named colours, fonts, images and animations behind one mutex.
 * Each register call and each lookup takes the lock for its whole body, and lookups hand back
 * copies or shared pointers, so nothing a caller receives points into a table. Registering a
 * colour or image again under a name replaces the earlier one.
 */
#include "platform/ui/AssetCatalog.h"

#include "platform/ui/Image.h"

namespace platform::ui {

AssetCatalog& AssetCatalog::shared() {
  static AssetCatalog catalog;
  return catalog;
}

void AssetCatalog::registerColor(const std::string& name, Color color) {
  std::lock_guard lock(mutex_);
  colors_.insert_or_assign(name, std::move(color));
}

std::optional<Color> AssetCatalog::color(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto found = colors_.find(name);
  if (found == colors_.end()) return std::nullopt;
  return found->second;
}

void AssetCatalog::registerFont(const std::string& name) {
  std::lock_guard lock(mutex_);
  fonts_.insert(name);
}

bool AssetCatalog::hasFont(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return fonts_.contains(name);
}

void AssetCatalog::registerImage(std::shared_ptr<const Image> image) {
  if (!image || !image->name()) return;
  std::lock_guard lock(mutex_);
  // std::move is only a cast here, so the name is still read from a live image whichever argument
  // is evaluated first.
  images_.insert_or_assign(*image->name(), std::move(image));
}

std::shared_ptr<const Image> AssetCatalog::image(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto found = images_.find(name);
  return found == images_.end() ? nullptr : found->second;
}

void AssetCatalog::registerAnimation(const std::string& name) {
  std::lock_guard lock(mutex_);
  animations_.insert(name);
}

bool AssetCatalog::hasAnimation(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return animations_.contains(name);
}

void AssetCatalog::reset() {
  // Locals die in reverse order, so declaring this before the lock frees the images after
  // unlocking; an image whose release led back into the catalogue would otherwise deadlock.
  std::map<std::string, std::shared_ptr<const Image>> images;  // released outside the lock
  std::lock_guard lock(mutex_);
  colors_.clear();
  fonts_.clear();
  animations_.clear();
  images.swap(images_);
}

}  // namespace platform::ui
