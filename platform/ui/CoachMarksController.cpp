#include "platform/ui/CoachMarksController.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::ui {
namespace {

constexpr double kHintMargin = 16;
constexpr double kHintHeight = 60;

}  // namespace

CoachMarksController::~CoachMarksController() { removeOverlay(); }

void CoachMarksController::start(const std::shared_ptr<View>& view) {
  if (!view || isStarted()) return;
  showMark(0);
  if (isStarted()) showOverlay(view);
}

void CoachMarksController::next() {
  if (isStarted()) showMark(index_ + 1);
}

void CoachMarksController::skip() {
  if (isStarted()) end(true);
}

void CoachMarksController::stop() {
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
  if (const auto hint = hint_.lock()) hint->setText(current_->hintText);
}

void CoachMarksController::end(bool skipped) {
  current_.reset();
  index_ = -1;
  removeOverlay();
  if (const auto listener = delegate.lock()) listener->didEnd(*this, skipped);
}

void CoachMarksController::showOverlay(const std::shared_ptr<View>& view) {
  const auto window = view->window();
  const std::shared_ptr<View> host = window ? std::static_pointer_cast<View>(window) : view;
  const auto bounds = host->bounds();
  overlay_ = std::make_shared<View>(bounds);
  overlay_->setAccessibilityIdentifier(kOverlayIdentifier);
  overlay_->setBackgroundColor(overlayColor);
  overlay_->setUserInteractionEnabled(overlayTakesTouches);
  auto hint = std::make_shared<Label>(Rect{kHintMargin, (bounds.size.height - kHintHeight) / 2,
                                           bounds.size.width - 2 * kHintMargin, kHintHeight});
  hint->setAccessibilityIdentifier(kHintIdentifier);
  hint->setNumberOfLines(0);
  hint->setTextColor(Color::white());
  hint->setText(current_->hintText);
  hint->setUserInteractionEnabled(true);
  overlay_->addSubview(hint);
  hint_ = hint;
  // The recogniser lives with the overlay, which this controller removes before it goes.
  auto tap = std::make_shared<TapGestureRecognizer>();
  tap->addTarget([this](GestureRecognizer&) { next(); });
  overlay_->addGestureRecognizer(tap);
  host->addSubview(overlay_);
}

void CoachMarksController::removeOverlay() {
  if (!overlay_) return;
  overlay_->removeFromSuperview();
  // A tap on the overlay may be what ends the marks: its recogniser goes on the next turn.
  DispatchQueue::main()->async([overlay = std::move(overlay_)] {});
}

}  // namespace platform::ui
