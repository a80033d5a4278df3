/*
 * Keeps a date within optional limits by passing later changes to the date or a limit through one
 * clamp.
 */
#include "platform/ui/DatePicker.h"

#include "platform/foundation/Clock.h"

namespace platform::ui {

DatePicker::DatePicker() : date_(Clock::current()->nowMilliseconds()) {}

std::int64_t DatePicker::clamped(std::int64_t milliseconds) const {
  // The minimum is applied last, so it wins when the limits cross: with minimum 20 and maximum 10,
  // every date becomes 20.
  if (maximum_ && milliseconds > *maximum_) milliseconds = *maximum_;
  if (minimum_ && milliseconds < *minimum_) milliseconds = *minimum_;
  return milliseconds;
}

void DatePicker::setDate(std::int64_t milliseconds) { date_ = clamped(milliseconds); }

void DatePicker::setMinimumDate(std::optional<std::int64_t> milliseconds) {
  minimum_ = milliseconds;
  date_ = clamped(date_);
}

void DatePicker::setMaximumDate(std::optional<std::int64_t> milliseconds) {
  maximum_ = milliseconds;
  date_ = clamped(date_);
}

bool DatePicker::turnTo(std::int64_t milliseconds) {
  if (!isEnabled() || !takesTouchesUpTheTree()) return false;
  // The date is stored before the event goes out, so actions read the new, clamped value.
  date_ = clamped(milliseconds);
  sendActions(ControlEvent::valueChanged);
  return true;
}

}  // namespace platform::ui
