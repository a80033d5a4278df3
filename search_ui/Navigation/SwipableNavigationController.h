#pragma once

#include <memory>

#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationControllerDelegate.h"

namespace searchkit {

// A navigation stack whose swipe back never starts while a push is still under way, nor with
// one screen left. It is its own navigation delegate and its pop gesture's delegate.
class SwipableNavigationController : public platform::ui::NavigationController,
                                     public platform::ui::NavigationControllerDelegate,
                                     public platform::ui::GestureRecognizerDelegate {
 public:
  // None for no root.
  static std::shared_ptr<SwipableNavigationController> make(
      std::shared_ptr<platform::ui::ViewController> rootViewController = nullptr);
  ~SwipableNavigationController() override;

  // A push has started and its screen has not been shown yet.
  bool duringPushAnimation() const { return duringPushAnimation_; }

  void viewDidLoad() override;
  void pushViewController(const std::shared_ptr<platform::ui::ViewController>& controller,
                          bool animated) override;
  void didShow(platform::ui::NavigationController& navigationController,
               const std::shared_ptr<platform::ui::ViewController>& controller, bool animated) override;
  bool gestureRecognizerShouldBegin(platform::ui::GestureRecognizer& recognizer) override;

 private:
  bool duringPushAnimation_ = false;
};

}  // namespace searchkit
