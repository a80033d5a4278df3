#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

class Image;

// Shows an image, or cycles through animation images while animating. Like the platform's, it
// lets touches through unless told otherwise.
class ImageView : public View {
 public:
  // Sized to the image.
  explicit ImageView(std::shared_ptr<const Image> image = nullptr);
  explicit ImageView(Rect frame);

  const std::shared_ptr<const Image>& image() const { return image_; }
  void setImage(std::shared_ptr<const Image> image) { image_ = std::move(image); }

  const std::vector<std::shared_ptr<const Image>>& animationImages() const { return animationImages_; }
  void setAnimationImages(std::vector<std::shared_ptr<const Image>> images) {
    animationImages_ = std::move(images);
  }
  // Seconds for one cycle.
  double animationDuration() const { return animationDuration_; }
  void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
  // Zero repeats for ever.
  int animationRepeatCount() const { return animationRepeatCount_; }
  void setAnimationRepeatCount(int count) { animationRepeatCount_ = count; }
  // Animating needs animation images.
  void startAnimating() { animating_ = !animationImages_.empty(); }
  void stopAnimating() { animating_ = false; }
  bool isAnimating() const { return animating_; }

  // Pixels per point the view draws with.
  double contentScaleFactor() const { return contentScaleFactor_; }
  void setContentScaleFactor(double factor) { contentScaleFactor_ = factor; }

  // The image library's mark of the load this view waits for, so that an older load that ends
  // later does not replace the image.
  std::uint64_t imageLoadMark() const { return imageLoadMark_; }
  void setImageLoadMark(std::uint64_t mark) { imageLoadMark_ = mark; }

 private:
  std::shared_ptr<const Image> image_;
  std::vector<std::shared_ptr<const Image>> animationImages_;
  double animationDuration_ = 0;
  int animationRepeatCount_ = 0;
  bool animating_ = false;
  std::uint64_t imageLoadMark_ = 0;
  double contentScaleFactor_ = 1;
};

}  // namespace platform::ui
