#pragma once

#include <cstdint>

namespace platform {

// Calendar-day arithmetic in the Gregorian calendar and the device's time zone (Locale), whatever
// calendar the user set. Times are milliseconds since 1970; any thread.
class GregorianCalendar {
 public:
  GregorianCalendar() = delete;

  // Today, by the current clock, at 12:00:00: whole days from it stay on the intended dates across
  // daylight-saving changes.
  static std::int64_t todayAtNoon();
  // The same wall time `days` calendar days later (earlier when negative).
  static std::int64_t addingDays(std::int64_t days, std::int64_t toMilliseconds);
  // Local midnight that begins the day of the time.
  static std::int64_t startOfDay(std::int64_t milliseconds);
  // Local midnight that begins the week of the time; the week begins on the current locale's
  // first weekday.
  static std::int64_t startOfWeek(std::int64_t milliseconds);
  // Local midnight that begins the month of the time.
  static std::int64_t startOfMonth(std::int64_t milliseconds);
  // 1 to 31.
  static int dayOfMonth(std::int64_t milliseconds);
  static int year(std::int64_t milliseconds);
};

}  // namespace platform
