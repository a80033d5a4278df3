#pragma once

#include <memory>

#include "platform/ui/PresentationController.h"
#include "platform/ui/Size.h"

namespace platform::ui {
class GestureRecognizer;
}

namespace keyvant {

// Shows a presented screen as a panel along the bottom of the container over a dimmed
// background: as tall as a `BottomPresent` screen asks (capped to the container, see CardFit),
// else two thirds of the container. A tap on the dimmed area dismisses the panel.
class SlideInPresentationController : public platform::ui::PresentationController,
                                      public std::enable_shared_from_this<SlideInPresentationController> {
 public:
  // Made with its dimming view ready.
  static std::shared_ptr<SlideInPresentationController> make(
      const std::shared_ptr<platform::ui::ViewController>& presentedViewController,
      const std::shared_ptr<platform::ui::ViewController>& presenting);

  // Covers the whole container below the panel.
  const std::shared_ptr<platform::ui::View> dimmingView;

  void presentationTransitionWillBegin() override;
  void dismissalTransitionWillBegin() override;
  void containerViewWillLayoutSubviews() override;
  platform::ui::Size sizeForChildContentContainer(platform::ui::ViewController& container,
                                                  platform::ui::Size parentSize) const;
  platform::ui::Rect frameOfPresentedViewInContainerView() const override;
  virtual void handleTap(platform::ui::GestureRecognizer& recognizer);

 private:
  SlideInPresentationController(const std::shared_ptr<platform::ui::ViewController>& presentedViewController,
                                const std::shared_ptr<platform::ui::ViewController>& presenting);
  void setupDimmingView();
};

}  // namespace keyvant
