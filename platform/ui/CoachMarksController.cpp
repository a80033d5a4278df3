#include "platform/ui/CoachMarksController.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/ModalPresentation.h"

namespace platform::ui {
namespace {

constexpr double kHintMargin = 16;
constexpr double kHintHeight = 60;

void styleHint(Label& hint, const CoachMark& mark) {
  hint.setText(mark.hintText);
  hint.setTextColor(mark.hintTextColor.value_or(Color::white()));
  if (mark.hintFont) hint.setFont(*mark.hintFont);
  if (mark.bodyColor) hint.setBackgroundColor(*mark.bodyColor);
  hint.layer().cornerRadius = mark.cornerRadius;
}

// In a window, with nothing above it in there hidden.
bool shownInWindow(const View& view) {
  if (!view.window()) return false;
  for (const View* shown = &view; shown; shown = shown->superview().get()) {
    if (shown->isHidden()) return false;
  }
  return true;
}

}  // namespace

CoachMarksController::~CoachMarksController() { removeOverlay(); }

void CoachMarksController::start(const std::shared_ptr<View>& view) {
  if (!view || isStarted()) return;
  uncovered_.invalidate();
  // The marks are their screen's: they never stand over another. A screen on its way into the
  // window is there by the next turn; one that is not by then has gone, and its marks with it.
  if (!shownInWindow(*view)) {
    pendingStart_ = std::make_shared<bool>(true);
    DispatchQueue::main()->async(
        [this, pending = std::weak_ptr<bool>(pendingStart_), weak = std::weak_ptr<View>(view)] {
          const auto waiting = weak.lock();
          if (!pending.lock() || !waiting) return;
          pendingStart_.reset();
          if (shownInWindow(*waiting)) start(waiting);
        });
    return;
  }
  const auto screen = view->owningViewController();
  // The marks never stand over a screen shown over theirs, a sign-in request's card among them.
  if (screen && screen->presentedViewController() && view->window()) return startWhenUncovered(view);
  showMark(0);
  if (isStarted()) showOverlay(view);
}

void CoachMarksController::startWhenUncovered(const std::shared_ptr<View>& view) {
  uncovered_ = NotificationCenter::defaultCenter().addObserver(
      Window::kDidDismissNotification, view->window().get(),
      [this, weak = std::weak_ptr<View>(view)](const Notification&) {
        const auto waiting = weak.lock();
        if (!waiting || !waiting->window()) return uncovered_.invalidate();
        start(waiting);
      });
}

void CoachMarksController::next() {
  if (isStarted()) showMark(index_ + 1);
}

void CoachMarksController::skip() {
  if (isStarted()) end(true);
}

void CoachMarksController::stop() {
  uncovered_.invalidate();
  pendingStart_.reset();
  current_.reset();
  index_ = -1;
  removeOverlay();
}

void CoachMarksController::showMark(int index) {
  const auto source = dataSource.lock();
  if (!source || index >= source->numberOfCoachMarks(*this)) {
    if (isStarted()) end(false);
    return;
  }
  index_ = index;
  current_ = source->coachMarkAt(*this, index);
  if (const auto hint = hint_.lock()) styleHint(*hint, *current_);
}

void CoachMarksController::end(bool skipped) {
  current_.reset();
  index_ = -1;
  removeOverlay();
  if (const auto listener = delegate.lock()) listener->didEnd(*this, skipped);
}

void CoachMarksController::showOverlay(const std::shared_ptr<View>& view) {
  const auto screenWindow = view->window();
  const auto bounds = screenWindow ? screenWindow->bounds() : view->bounds();
  window_ = std::make_shared<Window>(screenWindow ? screenWindow->frame() : view->frameInWindow());
  window_->setWindowLevel(Window::kAlertLevel);
  // Touches the overlay does not take reach the screen's window.
  window_->setUserInteractionEnabled(overlayTakesTouches);
  overlay_ = std::make_shared<View>(bounds);
  overlay_->setAccessibilityIdentifier(kOverlayIdentifier);
  overlay_->setBackgroundColor(overlayColor);
  overlay_->setUserInteractionEnabled(overlayTakesTouches);
  auto hint = std::make_shared<Label>(Rect{kHintMargin, (bounds.size.height - kHintHeight) / 2,
                                           bounds.size.width - 2 * kHintMargin, kHintHeight});
  hint->setAccessibilityIdentifier(kHintIdentifier);
  hint->setNumberOfLines(0);
  styleHint(*hint, *current_);
  hint->setUserInteractionEnabled(true);
  overlay_->addSubview(hint);
  hint_ = hint;
  // The recogniser lives with the overlay, which this controller removes before it goes.
  auto tap = std::make_shared<TapGestureRecognizer>();
  tap->addTarget([this](GestureRecognizer&) { next(); });
  overlay_->addGestureRecognizer(tap);
  window_->addSubview(overlay_);
  window_->makeVisible();
  if (screenWindow) {
    covered_ = NotificationCenter::defaultCenter().addObserver(ModalPresentation::kWillPresentInWindowNotification,
                                                               screenWindow.get(),
                                                               [this](const Notification&) { stop(); });
    rootChanged_ = NotificationCenter::defaultCenter().addObserver(
        Window::kDidChangeRootNotification, screenWindow.get(),
        [this, weak = std::weak_ptr<View>(view)](const Notification&) {
          const auto marked = weak.lock();
          if (!marked || !shownInWindow(*marked)) stop();
        });
  }
}

void CoachMarksController::removeOverlay() {
  covered_.invalidate();
  rootChanged_.invalidate();
  if (!overlay_) return;
  overlay_->removeFromSuperview();
  window_->setHidden(true);
  // A tap on the overlay may be what ends the marks: its recogniser goes on the next turn.
  DispatchQueue::main()->async([overlay = std::move(overlay_), window = std::move(window_)] {});
}

}  // namespace platform::ui
