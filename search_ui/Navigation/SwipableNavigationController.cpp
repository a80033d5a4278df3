/*
 * Guards the swipe back of a navigation stack with one flag. `pushViewController` raises it,
 * `didShow` lowers it and `gestureRecognizerShouldBegin` reads it. That cycle needs the controller
 * to be its own navigation delegate, which `make` arranges, and the pop gesture's delegate, which
 * is set once the view has loaded.
 */
#include "search_ui/Navigation/SwipableNavigationController.h"

#include "platform/ui/GestureRecognizer.h"

namespace searchkit {

namespace ui = platform::ui;

std::shared_ptr<SwipableNavigationController> SwipableNavigationController::make(
    std::shared_ptr<ui::ViewController> rootViewController) {
  auto navigation = std::make_shared<SwipableNavigationController>();
  if (rootViewController) navigation->setViewControllers({std::move(rootViewController)}, false);
  navigation->setDelegate(std::weak_ptr<ui::NavigationControllerDelegate>(navigation));
  return navigation;
}

SwipableNavigationController::~SwipableNavigationController() {
  // The recogniser may outlive the controller in a gesture system that still holds it.
  if (const auto& pop = interactivePopGestureRecognizer()) pop->setDelegate({});
}

void SwipableNavigationController::viewDidLoad() {
  NavigationController::viewDidLoad();
  if (const auto& pop = interactivePopGestureRecognizer())
    pop->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(sharedAs<SwipableNavigationController>()));
}

void SwipableNavigationController::pushViewController(const std::shared_ptr<ui::ViewController>& controller,
                                                      bool animated) {
  // Raised before the base call, so that a `didShow` arriving during that call can lower it again.
  // Raised afterwards, it would overwrite that and block the swipe.
  duringPushAnimation_ = true;
  const auto before = viewControllers().size();
  NavigationController::pushViewController(controller, animated);
  // A refused push shows nothing, so no shown screen would ever end it and the swipe would stay
  // refused for good.
  if (viewControllers().size() == before) duringPushAnimation_ = false;
}

void SwipableNavigationController::didShow(ui::NavigationController& navigationController,
                                           const std::shared_ptr<ui::ViewController>&, bool) {
  // State is changed on the controller that reports, not on `this`; a controller of another type
  // is ignored.
  auto* swipable = dynamic_cast<SwipableNavigationController*>(&navigationController);
  if (!swipable) return;
  if (const auto& pop = swipable->interactivePopGestureRecognizer())
    pop->setEnabled(swipable->viewControllers().size() > 1);
  swipable->duringPushAnimation_ = false;
}

bool SwipableNavigationController::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
  const auto& pop = interactivePopGestureRecognizer();
  // Gestures other than the pop gesture are let through; they are told apart by address.
  if (!pop || &recognizer != pop.get()) return true;
  // With only the root left there is nothing to go back to.
  if (viewControllers().size() < 2) return false;
  return !duringPushAnimation_;
}

}  // namespace searchkit
