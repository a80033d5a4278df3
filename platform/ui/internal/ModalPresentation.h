#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {

class PresentationController;
class View;
class ViewController;
class Window;

// One screen presented over another: its container view in the window, its presentation
// controller, and, for styles that take the presenter's view out of the window, where that view
// goes back on dismissal. Held by the presented screen; it knows the presenter weakly.
class ModalPresentation {
 public:
  using Completion = std::function<void()>;

  // Posted on the default notification centre, with the window as its object, as a screen is
  // presented in that window.
  static constexpr const char* kWillPresentInWindowNotification = "PlatformWillPresentInWindow";

  // `source` asked; the presentation happens from its top-most ancestor.
  static void present(const std::shared_ptr<ViewController>& source,
                      const std::shared_ptr<ViewController>& presented, bool animated, Completion completion);
  static void dismiss(const std::shared_ptr<ViewController>& source, bool animated, Completion completion);
  // Dismisses the presentation of `presented` alone: what stays over it goes back over its presenter.
  static void dismissAlone(const std::shared_ptr<ViewController>& presented, bool animated,
                           Completion completion);
  // Drops everything presented over `presenter` at once, as when the window's root is replaced.
  static void discardAll(const std::shared_ptr<ViewController>& presenter);
  // Whether a screen presented over `presenter`, directly or further up, is on its way out.
  static bool isDismissingOver(const ViewController& presenter);

  std::shared_ptr<ViewController> presenter() const { return presenter_.lock(); }
  const std::shared_ptr<PresentationController>& presentationController() const {
    return presentationController_;
  }
  const std::shared_ptr<View>& containerView() const { return container_; }

 private:
  using Chain = std::vector<std::shared_ptr<ViewController>>;

  // The screen presented by `presenter`, the one that screen presents, and so on.
  static Chain presentedChain(const ViewController& presenter);
  // Presents `chain` one over the other, the first over `beneath`, without animation.
  static void presentInTurn(const std::shared_ptr<ViewController>& beneath, Chain chain,
                            Completion completion);
  // Once the window's root lets go, `presented` goes over the screen on top of the window.
  static void presentWhenFree(Window& window, const std::shared_ptr<ViewController>& presented, bool animated,
                              Completion completion);
  // The dismissal proper, once any custom transition of the dismissed screen has ended.
  static void dismissChain(const std::shared_ptr<ViewController>& presenter, const Chain& chain, bool animated,
                           Completion completion);
  // True when the dismissed screen's transitioning delegate takes the dismissal over.
  static bool dismissByCustomTransition(const std::shared_ptr<ViewController>& presenter, const Chain& chain,
                                        Completion& completion);
  static void beginDismissal(const Chain& chain, bool animated);
  static void finishDismissal(const std::shared_ptr<ViewController>& presenter, const Chain& chain);
  // Runs what waited for the end of the screen's transition.
  static void endTransition(ViewController& controller);
  // The view that stands for `controller` in the window: its container when presented, else its view.
  static std::shared_ptr<View> windowLevelView(const ViewController& controller);

  void coverPresenter();
  void uncoverPresenter();

  std::weak_ptr<ViewController> presenter_;
  std::shared_ptr<PresentationController> presentationController_;
  std::shared_ptr<View> container_;
  bool removesPresenter_ = false;
  bool dismissing_ = false;
  std::weak_ptr<View> coveredView_;
  std::weak_ptr<View> coveredSuperview_;
  std::size_t coveredIndex_ = 0;
};

}  // namespace platform::ui
