#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform::ui {
class Image;
}

namespace platform::images {

// Images loaded before, kept in memory by URL for the rest of the process. Safe from any thread.
class ImageCache {
 public:
  std::shared_ptr<const ui::Image> imageFromMemory(const std::string& key) const;
  void store(const std::string& key, std::shared_ptr<const ui::Image> image);
  void clearMemory();

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const ui::Image>> images_;
};

}  // namespace platform::images
