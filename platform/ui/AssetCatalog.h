#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/ui/Color.h"

namespace platform::ui {

class Image;

// The app's named colours, font names, images and vector animations, as its asset catalogue and bundled fonts
// provide them on the device. Tests and the app fill it; Color::named, Font::named and
// Image::named read it. Safe from any thread (images are often looked up off the main thread).
class AssetCatalog {
 public:
  static AssetCatalog& shared();

  void registerColor(const std::string& name, Color color);
  std::optional<Color> color(const std::string& name) const;

  void registerFont(const std::string& name);
  bool hasFont(const std::string& name) const;

  // Registered under the image's name; an unnamed image is ignored.
  void registerImage(std::shared_ptr<const Image> image);
  std::shared_ptr<const Image> image(const std::string& name) const;

  // The vector animations shipped with the app, by asset name.
  void registerAnimation(const std::string& name);
  bool hasAnimation(const std::string& name) const;

  // Forgets everything registered.
  void reset();

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Color> colors_;
  std::set<std::string> fonts_;
  std::map<std::string, std::shared_ptr<const Image>> images_;
  std::set<std::string> animations_;
};

}  // namespace platform::ui
