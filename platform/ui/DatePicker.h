#pragma once

#include <cstdint>
#include <optional>

#include "platform/ui/Control.h"

namespace platform::ui {

enum class DatePickerMode { time, date, dateAndTime };

// A wheel of dates in milliseconds since 1970. The date always lies within the earliest and
// latest dates that are set: setting it, or a limit, moves it inside them. A person's turn of the
// wheel sends value-changed; setting in code sends nothing.
class DatePicker : public Control {
 public:
  DatePicker();

  DatePickerMode datePickerMode() const { return mode_; }
  void setDatePickerMode(DatePickerMode mode) { mode_ = mode; }
  std::int64_t date() const { return date_; }
  void setDate(std::int64_t milliseconds);
  const std::optional<std::int64_t>& minimumDate() const { return minimum_; }
  void setMinimumDate(std::optional<std::int64_t> milliseconds);
  const std::optional<std::int64_t>& maximumDate() const { return maximum_; }
  void setMaximumDate(std::optional<std::int64_t> milliseconds);

  // A person turning the wheel to `milliseconds`; false, and nothing happens, while the picker or
  // a view above it ignores touches or it is disabled.
  bool turnTo(std::int64_t milliseconds);

 private:
  std::int64_t clamped(std::int64_t milliseconds) const;

  DatePickerMode mode_ = DatePickerMode::dateAndTime;
  std::int64_t date_;
  std::optional<std::int64_t> minimum_;
  std::optional<std::int64_t> maximum_;
};

}  // namespace platform::ui
