#pragma once

#include <memory>

#include "platform/ui/Rect.h"

namespace platform::ui {

class View;
class ViewController;

// Places a presented screen in its container view (a view over the whole window) and hears the
// transition's stages. Subclasses choose the frame, add their own views (a dimming view, say)
// to the container, and say whether the presenter's view leaves the window.
class PresentationController {
 public:
  PresentationController(const std::shared_ptr<ViewController>& presented,
                         const std::shared_ptr<ViewController>& presenting);
  virtual ~PresentationController() = default;

  std::shared_ptr<ViewController> presentedViewController() const { return presented_.lock(); }
  std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }
  // Set when the presentation begins.
  std::shared_ptr<View> containerView() const { return containerView_.lock(); }
  virtual std::shared_ptr<View> presentedView() const;
  // The default fills the container.
  virtual Rect frameOfPresentedViewInContainerView() const;
  virtual bool shouldRemovePresentersView() const { return false; }

  virtual void presentationTransitionWillBegin() {}
  virtual void presentationTransitionDidEnd(bool /*completed*/) {}
  virtual void dismissalTransitionWillBegin() {}
  virtual void dismissalTransitionDidEnd(bool /*completed*/) {}
  virtual void containerViewWillLayoutSubviews() {}
  virtual void containerViewDidLayoutSubviews() {}

 private:
  friend class ModalPresentation;

  std::weak_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  std::weak_ptr<View> containerView_;
};

}  // namespace platform::ui
