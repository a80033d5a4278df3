/*
 * Answers a load from memory, from the record of failed keys, or from the network, in that order.
 * A network reply moves from the session's queue to a global one, where `finishDownload` checks it
 * and updates the cache and the failure record, and then to the main queue for the completion.
 * `mutex_` guards only the failure record; the cache locks itself, and the two locks are not held
 * together.
 */
#include "platform/images/ImageManager.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Image.h"

namespace platform::images {
namespace {

void completeOnMain(ImageManager::Completion completion, std::shared_ptr<const ui::Image> image,
                    std::optional<Error> error) {
  if (!completion) return;
  // Queued even when the answer is already known, so a completion does not run inside the
  // `loadImage` call that was given it.
  DispatchQueue::main()->async([completion = std::move(completion), image = std::move(image),
                                error = std::move(error)] { completion(image, error); });
}

}  // namespace

ImageManager& ImageManager::shared() {
  static ImageManager manager;
  return manager;
}

void ImageManager::loadImage(const URL& url, ImageOptions options, Completion completion) {
  loadImage(url, options, {}, std::move(completion));
}

void ImageManager::loadImage(const URL& url, ImageOptions options, ImageLoadAdjustments adjustments,
                             Completion completion) {
  auto key = url.absoluteString();
  if (adjustments.resizeTo) {
    // A 40 × 30 resize adds " resized to 40.000000x30.000000". The key names failures as well as
    // images, so the resized and plain forms of a URL succeed and fail apart. The request modifier
    // is not part of it: loads that differ only there share one entry.
    key += " resized to " + std::to_string(adjustments.resizeTo->width) + "x" +
           std::to_string(adjustments.resizeTo->height);
  }
  if (auto cached = cache_.imageFromMemory(key)) {
    completeOnMain(std::move(completion), std::move(cached), std::nullopt);
    return;
  }
  bool failedBefore = false;
  {
    std::lock_guard lock(mutex_);
    failedBefore = failedURLs_.contains(key);
  }
  if (failedBefore && !options.retryFailed) {
    completeOnMain(std::move(completion), nullptr,
                   Error::withDescription(kErrorDomain, kFailedBefore, "Image URL failed before: " + key));
    return;
  }
  // Loads under way are not joined: two for the same key, begun before either ends, each make a
  // request.
  downloader_.download(url, adjustments.requestModifier,
                       [this, key, resizeTo = adjustments.resizeTo, completion = std::move(completion)](
                           std::optional<Data> data, int statusCode, std::optional<Error> error) {
                         // Checking a photo's pixels takes a while: not on the queue that delivers
                         // every reply of the shared session.
                         DispatchQueue::global()->async([this, key, resizeTo, completion, data = std::move(data),
                                                         statusCode, error = std::move(error)]() mutable {
                           finishDownload(key, resizeTo, std::move(data), statusCode, std::move(error),
                                          std::move(completion));
                         });
                       });
}

void ImageManager::finishDownload(const std::string& key, std::optional<ui::Size> resizeTo,
                                  std::optional<Data> data, int statusCode, std::optional<Error> error,
                                  Completion completion) {
  if (error) {
    // The network may do better next time; only the server's own answer is remembered.
    completeOnMain(std::move(completion), nullptr, std::move(error));
    return;
  }
  std::shared_ptr<const ui::Image> image;
  // A 404 ends here and is remembered as failed, with "404" in the user info; so does a reply
  // without a status, which comes as 0.
  if (statusCode < 200 || statusCode >= 300) {
    error = Error(kErrorDomain, kBadServerResponse,
                  {{Error::kLocalizedDescriptionKey, "Image request answered " + std::to_string(statusCode)},
                   {kStatusCodeKey, std::to_string(statusCode)}});
  } else if (image = data ? ui::Image::fromData(std::move(*data)) : nullptr; !image) {
    error = Error::withDescription(kErrorDomain, kNotAnImage, "Downloaded data is not an image: " + key);
  } else if (resizeTo) {
    // The same encoded bytes, given the new size in points at scale 1.
    image = ui::Image::fromData(image->data(), *resizeTo, 1.0);
  }
  {
    std::lock_guard lock(mutex_);
    if (image) {
      // A successful retry lifts the earlier failure.
      failedURLs_.erase(key);
    } else {
      failedURLs_.insert(key);
    }
  }
  // After a failure `image` is null and the cache ignores it. Storing comes before the completion
  // is queued, so a load started from the completion can find the image.
  cache_.store(key, image);
  completeOnMain(std::move(completion), std::move(image), std::move(error));
}

void ImageManager::reset() {
  // Downloads under way go on and may still add an image or a failure afterwards.
  cache_.clearMemory();
  downloader_.setDownloadTimeout(ImageDownloader::kDefaultDownloadTimeout);
  std::lock_guard lock(mutex_);
  failedURLs_.clear();
}

}  // namespace platform::images
