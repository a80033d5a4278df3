#pragma once

#include <memory>

#include "platform/ui/ActionList.h"
#include "platform/ui/Point.h"

namespace platform::ui {

class GestureRecognizerDelegate;
class View;

enum class GestureRecognizerState { possible, began, changed, ended, cancelled, failed };

// Recognises a gesture on the one view it is attached to and tells its targets. Touches come
// from the touch system's stand-in (the screen driver, the device shell or a test), which hands
// the recogniser a touch and then moves it through its states.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
 public:
  using Action = ActionList<GestureRecognizer>::Action;

  virtual ~GestureRecognizer() = default;

  void addTarget(Action action) { actions_.add(std::move(action)); }
  template <class Target, class Method>
  void addTarget(const std::shared_ptr<Target>& target, Method method) {
    actions_.add(ActionList<GestureRecognizer>::bind(target, method));
  }

  std::shared_ptr<View> view() const { return view_.lock(); }
  GestureRecognizerState state() const { return state_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
  std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }

  // Where the last touch was, in `view`'s coordinates.
  Point locationInView(const View& view) const;

  // Offers a touch at `locationInWindow` on `touchedView`: false, and nothing else happens, when
  // the recogniser is disabled, attached to no view, or its delegate refuses the touch.
  bool receiveTouch(const std::shared_ptr<View>& touchedView, Point locationInWindow);
  // Moves to `state`; reaching began, changed, ended or cancelled tells the targets. Leaving
  // possible for began or ended asks the delegate first; refused, the recogniser fails and the
  // rest of this touch tells no one.
  void setState(GestureRecognizerState state);

 private:
  friend class View;

  std::weak_ptr<View> view_;
  std::weak_ptr<GestureRecognizerDelegate> delegate_;
  ActionList<GestureRecognizer> actions_;
  GestureRecognizerState state_ = GestureRecognizerState::possible;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  Point locationInWindow_;
};

}  // namespace platform::ui
