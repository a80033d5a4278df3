/*
 * Presents a screen beside a dimmed, blurred strip and closes it when that strip is tapped. The
 * backdrop is made once in the constructor, joins the container as presentation begins, and fades
 * in and out alongside the screen's own transition. Layout passes then keep both the screen and
 * the backdrop fitted to the container.
 */
#include "search_ui/Views/HalfScreenPresentation.h"

#include "platform/ui/Layer.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/ViewController.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kBackdropAlpha = 0.5;

// The weak pointer keeps a waiting tap from holding the screen alive; once the screen is gone,
// this does nothing.
void dismissAnimated(const std::weak_ptr<ui::ViewController>& presented) {
  if (const auto controller = presented.lock()) controller->dismiss(true);
}

}  // namespace

HalfScreenPresentation::HalfScreenPresentation(
    const std::shared_ptr<ui::ViewController>& presentedViewController,
    const std::shared_ptr<ui::ViewController>& presenting)
    : PresentationController(presentedViewController, presenting),
      blurEffectView_(std::make_shared<ui::VisualEffectView>(ui::BlurEffectStyle::dark)),
      tapGestureRecognizer_(std::make_shared<ui::TapGestureRecognizer>()) {
  // The backdrop may outlive this controller in its container, so the tap holds the screen, not us.
  tapGestureRecognizer_->addTarget([presented = std::weak_ptr<ui::ViewController>(presentedViewController)](
                                       ui::GestureRecognizer&) { dismissAnimated(presented); });
  blurEffectView_->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth |
                                       ui::AutoresizingMask::flexibleHeight);
  // A view with interaction switched off receives no touches, and the tap would never fire.
  blurEffectView_->setUserInteractionEnabled(true);
  blurEffectView_->addGestureRecognizer(tapGestureRecognizer_);
}

ui::Rect HalfScreenPresentation::frameOfPresentedViewInContainerView() const {
  const auto container = containerView();
  if (!container) return {};
  const auto size = container->frame().size;
  // In a container 900 wide and 600 high the screen starts at x 300 and is 600 by 600.
  return {{size.width / 3, 0}, {size.width * 2 / 3, size.height}};
}

void HalfScreenPresentation::presentationTransitionWillBegin() {
  // Starts from fully transparent, so the animation below has something to fade in from.
  blurEffectView_->setAlpha(0);
  if (const auto container = containerView()) container->addSubview(blurEffectView_);
  const auto presented = presentedViewController();
  if (const auto coordinator = presented ? presented->transitionCoordinator() : nullptr) {
    // The closure holds the backdrop and not this controller, so it stays valid even if the
    // controller goes first.
    coordinator->animateAlongsideTransition(
        [backdrop = blurEffectView_] { backdrop->setAlpha(kBackdropAlpha); }, {});
  }
}

void HalfScreenPresentation::dismissalTransitionWillBegin() {
  const auto presented = presentedViewController();
  const auto coordinator = presented ? presented->transitionCoordinator() : nullptr;
  if (!coordinator) return;
  // The backdrop leaves the container only in the completion step; removing it earlier would cut
  // off the fade.
  coordinator->animateAlongsideTransition(
      [backdrop = blurEffectView_] { backdrop->setAlpha(0); },
      [backdrop = blurEffectView_](bool) { backdrop->removeFromSuperview(); });
}

void HalfScreenPresentation::containerViewWillLayoutSubviews() {
  // Clips the screen's content at its edge, so that nothing spills over the backdrop.
  if (const auto view = presentedView()) view->layer().masksToBounds = true;
}

void HalfScreenPresentation::containerViewDidLayoutSubviews() {
  // Worked out again after each layout pass, so a container that changes size, as on rotation,
  // keeps the one third to two thirds split.
  if (const auto view = presentedView()) view->setFrame(frameOfPresentedViewInContainerView());
  if (const auto container = containerView()) blurEffectView_->setFrame(container->bounds());
}

// Takes the same path as a tap on the backdrop.
void HalfScreenPresentation::dismiss() { dismissAnimated(presentedViewController()); }

}  // namespace searchkit
