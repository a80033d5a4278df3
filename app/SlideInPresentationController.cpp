/*
 * Places a presented screen's view at the bottom of the container, with a dimming view behind it.
 * make must finish the object by setting up the dimming view; the start of the presentation then
 * inserts that view and shows it. Each layout of the container sets both frames afresh: the
 * panel's height comes from sizeForChildContentContainer, and frameOfPresentedViewInContainerView
 * turns it into a position.
 */
#include "app/SlideInPresentationController.h"

#include "app/BottomPresent.h"
#include "app/CardFit.h"
#include "app/UIViewExtension.h"
#include "platform/ui/Color.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kDefaultHeightShare = 2.0 / 3.0;

// Null for a screen that is no BottomPresent, which then gets the default share of the height.
BottomPresent* bottomPresentOf(ui::ViewController& controller) {
  return dynamic_cast<BottomPresent*>(&controller);
}

}  // namespace

std::shared_ptr<SlideInPresentationController> SlideInPresentationController::make(
    const std::shared_ptr<ui::ViewController>& presentedViewController,
    const std::shared_ptr<ui::ViewController>& presenting) {
  std::shared_ptr<SlideInPresentationController> controller(
      new SlideInPresentationController(presentedViewController, presenting));
  // Kept out of the constructor because it calls shared_from_this, which throws until a shared_ptr
  // owns the object.
  controller->setupDimmingView();
  return controller;
}

SlideInPresentationController::SlideInPresentationController(
    const std::shared_ptr<ui::ViewController>& presentedViewController,
    const std::shared_ptr<ui::ViewController>& presenting)
    : ui::PresentationController(presentedViewController, presenting),
      dimmingView(std::make_shared<ui::View>()) {}

void SlideInPresentationController::setupDimmingView() {
  dimmingView->setTranslatesAutoresizingMaskIntoConstraints(false);
  dimmingView->setBackgroundColor(ui::Color::withWhite(0, 0.5));
  dimmingView->setAlpha(0);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(shared_from_this(), &SlideInPresentationController::handleTap);
  dimmingView->addGestureRecognizer(tap);
}

void SlideInPresentationController::presentationTransitionWillBegin() {
  const auto container = containerView();
  if (!container) return;
  // Index 0 puts the dimming view behind the container's other subviews, so it cannot cover the
  // panel. It goes in before the two fill calls, which need it to have a superview.
  container->insertSubview(dimmingView, 0);
  UIViewExtension::fillSuperviewVertically(*dimmingView);
  UIViewExtension::fillSuperviewHorizontally(*dimmingView);
  // Placed now too: the transition shows it before the container next lays out.
  dimmingView->setFrame(container->bounds());
  // No transition coordinator runs alongside the toolkit's transitions, so the change is immediate.
  dimmingView->setAlpha(1);
}

void SlideInPresentationController::dismissalTransitionWillBegin() { dimmingView->setAlpha(0); }

// Frames set only once would go stale when the container changes size, so both are worked out
// again here. Either view may be missing, and each is checked by itself.
void SlideInPresentationController::containerViewWillLayoutSubviews() {
  if (const auto container = containerView()) dimmingView->setFrame(container->bounds());
  if (const auto view = presentedView()) view->setFrame(frameOfPresentedViewInContainerView());
}

// `container` is the presented screen whose size is asked for, not the view around it;
// `parentSize` is the size of that view. The width is always the parent's, and only the height
// depends on the screen.
ui::Size SlideInPresentationController::sizeForChildContentContainer(ui::ViewController& container,
                                                                     ui::Size parentSize) const {
  auto* bottomPresent = bottomPresentOf(container);
  return {parentSize.width, bottomPresent
                                ? CardFit::height(bottomPresent->contentViewHeight(), parentSize.height)
                                : parentSize.height * kDefaultHeightShare};
}

ui::Rect SlideInPresentationController::frameOfPresentedViewInContainerView() const {
  const auto container = containerView();
  const auto presented = presentedViewController();
  // An empty rectangle when there is nothing to place or nowhere to place it.
  if (!container || !presented) return {};
  const auto containerSize = container->bounds().size;
  // In a container of 390 by 900, a screen that is no BottomPresent gets 390 by 600 and so starts
  // at y 300.
  const auto size = sizeForChildContentContainer(*presented, containerSize);
  // The panel always ends at the container's bottom edge.
  return {{0, containerSize.height - size.height}, size};
}

// The recogniser sits on the dimming view alone. The dismissal is asked of the presenting screen,
// so that it takes away the panel and not something the panel presents.
void SlideInPresentationController::handleTap(ui::GestureRecognizer&) {
  if (const auto presenting = presentingViewController()) presenting->dismiss(true);
}

}  // namespace keyvant
