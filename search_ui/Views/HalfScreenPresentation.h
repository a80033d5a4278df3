#pragma once

#include <memory>

#include "platform/ui/PresentationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/VisualEffectView.h"

namespace searchkit {

// Shows the presented screen over the right two thirds of the container, full height, above a
// dark blurred backdrop that closes it on a tap.
class HalfScreenPresentation : public platform::ui::PresentationController {
 public:
  HalfScreenPresentation(const std::shared_ptr<platform::ui::ViewController>& presentedViewController,
                         const std::shared_ptr<platform::ui::ViewController>& presenting);

  const std::shared_ptr<platform::ui::VisualEffectView>& blurEffectView() const { return blurEffectView_; }
  const std::shared_ptr<platform::ui::TapGestureRecognizer>& tapGestureRecognizer() const {
    return tapGestureRecognizer_;
  }

  // Empty without a container.
  platform::ui::Rect frameOfPresentedViewInContainerView() const override;
  void presentationTransitionWillBegin() override;
  void dismissalTransitionWillBegin() override;
  void containerViewWillLayoutSubviews() override;
  void containerViewDidLayoutSubviews() override;

  // Closes the presented screen, animated.
  void dismiss();

 private:
  std::shared_ptr<platform::ui::VisualEffectView> blurEffectView_;
  std::shared_ptr<platform::ui::TapGestureRecognizer> tapGestureRecognizer_;
};

}  // namespace searchkit
