#include "platform/ui/CoachMarksController.h"

namespace platform::ui {

void CoachMarksController::start(const std::shared_ptr<View>& view) {
  if (!view || isStarted()) return;
  showMark(0);
}

void CoachMarksController::next() {
  if (isStarted()) showMark(index_ + 1);
}

void CoachMarksController::skip() {
  if (isStarted()) end(true);
}

void CoachMarksController::showMark(int index) {
  const auto source = dataSource.lock();
  if (!source || index >= source->numberOfCoachMarks(*this)) {
    if (isStarted()) end(false);
    return;
  }
  index_ = index;
  current_ = source->coachMarkAt(*this, index);
}

void CoachMarksController::end(bool skipped) {
  current_.reset();
  index_ = -1;
  if (const auto listener = delegate.lock()) listener->didEnd(*this, skipped);
}

}  // namespace platform::ui
