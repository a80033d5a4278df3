/*
 * Shows one image on black and lets gestures zoom or close it. The lifecycle methods only colour
 * the screen and keep the navigation bar visible; the image and the done item come from separate
 * calls to addImageVIew() and addbackButton(). Pinches are taken by the image view and swipes by
 * the root view, and both a swipe and the done item end in dismiss().
 */
#include "search_ui/Callouts/ImagePreviewController.h"

#include <cmath>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kImageContentScale = 3;

}  // namespace

void ImagePreviewController::viewDidLoad() {
  KSViewController::viewDidLoad();
  if (const auto navigation = navigationController()) {
    navigation->setNavigationBarHidden(false, false);
    const auto& bar = navigation->navigationBar();
    bar->setBarTintColor(ui::Color::black());
    bar->setBackgroundColor(ui::Color::black());
    navigation->view()->setBackgroundColor(ui::Color::black());
    bar->setBackIndicatorImage(nullptr);
  }
  view()->setBackgroundColor(ui::Color::black());
}

void ImagePreviewController::viewWillAppear(bool animated) {
  KSViewController::viewWillAppear(animated);
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
}

void ImagePreviewController::viewWillDisappear(bool animated) {
  KSViewController::viewWillDisappear(animated);
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
}

void ImagePreviewController::addImageVIew(std::shared_ptr<const ui::Image> shown) {
  const auto root = view();
  const auto bounds = root->bounds();
  auto made = std::make_shared<ui::ImageView>(std::move(shown));
  made->setContentScaleFactor(kImageContentScale);
  made->setCenter(root->center());
  const auto frame = made->frame();
  // Only the width changes, to the root's; the height stays what the image gave the view.
  made->setFrame({frame.origin, {bounds.width(), frame.height()}});
  made->setContentMode(ui::ContentMode::scaleAspectFill);
  root->addSubview(made);
  made->setTranslatesAutoresizingMaskIntoConstraints(false);
  // From here constraints place the view, not its frame. The width is a constant read from the
  // root's bounds now, so it does not follow a later change of the root's size; the height is left
  // unconstrained.
  ui::LayoutConstraint::activate({made->widthAnchor().constraintEqualToConstant(bounds.width()),
                                  made->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
                                  made->centerYAnchor().constraintEqualTo(root->centerYAnchor())});
  // Image views ignore touches by default, so without this the pinch would never be recognised.
  made->setUserInteractionEnabled(true);
  const auto self = sharedAs<ImagePreviewController>();
  auto pinch = std::make_shared<ui::PinchGestureRecognizer>();
  pinch->addTarget(self, &ImagePreviewController::pinchImage);
  made->addGestureRecognizer(pinch);
  // Each direction gets its own recogniser, and they sit on the root so that a swipe beside the
  // image closes the preview too.
  for (const auto direction :
       {ui::SwipeGestureRecognizer::Direction::down, ui::SwipeGestureRecognizer::Direction::right}) {
    auto swipe = std::make_shared<ui::SwipeGestureRecognizer>();
    swipe->setDirection(direction);
    swipe->addTarget(self, &ImagePreviewController::swipeImage);
    root->addGestureRecognizer(swipe);
  }
  imageView = std::move(made);
}

void ImagePreviewController::swipeImage(ui::GestureRecognizer& sender) {
  const auto swipe = dynamic_cast<ui::SwipeGestureRecognizer*>(&sender);
  if (!swipe || !swipe->view()) return;
  const auto direction = swipe->direction();
  if (direction == ui::SwipeGestureRecognizer::Direction::down ||
      direction == ui::SwipeGestureRecognizer::Direction::right) {
    dismiss(true);
  }
}

void ImagePreviewController::addbackButton() {
  auto done = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::done);
  done->setTarget(sharedAs<ImagePreviewController>(), &ImagePreviewController::dismissVC);
  navigationItem().setLeftBarButtonItem(std::move(done));
  if (const auto navigation = navigationController())
    navigation->navigationBar()->setTintColor(ui::Color::white());
}

void ImagePreviewController::dismissVC() { dismiss(true); }

void ImagePreviewController::pinchImage(ui::GestureRecognizer& sender) {
  const auto pinch = dynamic_cast<ui::PinchGestureRecognizer*>(&sender);
  if (!pinch) return;
  const auto pinched = pinch->view();
  if (!pinched) return;
  const auto& current = pinched->transform();
  const double scale = pinch->scale();
  ui::AffineTransform next = current;
  // Only the scaling part of the transform is multiplied; its translation stays as it was, so
  // zooming does not move the view.
  next.a *= scale;
  next.b *= scale;
  next.c *= scale;
  next.d *= scale;
  // The result's scale along each axis.
  const auto within = [](double x, double y) {
    // The length of each pair is the scale along that axis, which holds for a rotated transform
    // too, where a or d alone would be too small.
    const double factor = std::hypot(x, y);
    return factor > kMinimumScale && factor < kMaximumScale;
  };
  // Both limits are exclusive. From scale 2.5 a pinch of 1.3 would give 3.25 and is refused; the
  // pinch keeps counting from 2.5, so when it falls back to 1.1 the step to 2.75 is taken.
  if (!within(next.a, next.b) || !within(next.c, next.d)) return;
  pinched->setTransform(next);
  // The recogniser reports its scale since the last reset, not since the last call. Without the
  // reset a pinch held at 1.5 would be applied again, giving 1.5 and then 2.25.
  pinch->setScale(1);
}

}  // namespace searchkit
