#pragma once

#include <memory>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "search_ui/Base/KSViewController.h"

namespace searchkit {

// One image full screen on black: a pinch zooms it between its own size and three times that, a
// swipe down or right or the done item closes it. Main thread only.
class ImagePreviewController : public KSViewController {
 public:
  // The zoom stays strictly between these scales of the image's own size.
  static constexpr double kMinimumScale = 1;
  static constexpr double kMaximumScale = 3;

  std::shared_ptr<platform::ui::ImageView> imageView;
  // Never set.
  std::shared_ptr<platform::ui::ScrollView> scrollView;
  // Set by the presenter.
  std::shared_ptr<const platform::ui::Image> image;

  platform::ui::Color navBGColor() const override { return platform::ui::Color::black(); }

  // The image view, as wide as the screen and centred, zoomed by a pinch; the swipes that close.
  virtual void addImageVIew(std::shared_ptr<const platform::ui::Image> image);
  // A swipe down or right closes the preview.
  virtual void swipeImage(platform::ui::GestureRecognizer& sender);
  // The done item on the left closes the preview.
  virtual void addbackButton();
  virtual void dismissVC();
  // Scales the pinched view by the pinch while the result stays within the zoom's bounds; the
  // pinch's scale is reset only when a step is taken.
  virtual void pinchImage(platform::ui::GestureRecognizer& sender);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
};

}  // namespace searchkit
