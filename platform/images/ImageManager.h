#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/images/ImageCache.h"
#include "platform/images/ImageDownloader.h"
#include "platform/ui/Size.h"

namespace platform {
class URL;
}

namespace platform::net {
class URLRequest;
}

namespace platform::ui {
class Image;
}

namespace platform::images {

struct ImageOptions {
  // Loads again a URL whose server answered with no image before; otherwise it fails at once.
  bool retryFailed = false;
};

// What one load changes on its way: the request, and the image it gives.
struct ImageLoadAdjustments {
  // Changes the request before it goes out (a header, for example).
  std::function<void(net::URLRequest&)> requestModifier;
  // The loaded image redrawn to exactly this size, aspect ratio not kept; cached apart from the
  // image as loaded.
  std::optional<ui::Size> resizeTo;
};

// Loads images by URL, from memory when loaded before, else through the downloader. Safe from any
// thread; completions come on the main queue.
class ImageManager {
 public:
  using Completion = std::function<void(std::shared_ptr<const ui::Image> image, std::optional<Error> error)>;

  static constexpr const char* kErrorDomain = "platform.images.ImageManager";
  static constexpr int kFailedBefore = 1;
  // The status is in the user info under kStatusCodeKey.
  static constexpr int kBadServerResponse = 2;
  static constexpr int kNotAnImage = 3;
  static constexpr const char* kStatusCodeKey = "statusCode";

  static ImageManager& shared();

  ImageDownloader& imageDownloader() { return downloader_; }
  // The images loaded so far, kept in memory.
  ImageCache& imageCache() { return cache_; }

  void loadImage(const URL& url, ImageOptions options, Completion completion);
  void loadImage(const URL& url, ImageOptions options, ImageLoadAdjustments adjustments, Completion completion);

  // Empties the cache, forgets failed URLs and restores the downloader's time-out.
  void reset();

 private:
  void finishDownload(const std::string& key, std::optional<ui::Size> resizeTo, std::optional<Data> data,
                      int statusCode, std::optional<Error> error, Completion completion);

  ImageDownloader downloader_;
  ImageCache cache_;
  std::mutex mutex_;
  std::set<std::string> failedURLs_;
};

}  // namespace platform::images
