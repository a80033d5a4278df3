/*
 * Does calendar arithmetic on milliseconds since 1970 in the device's current time zone, using
 * ICU. Each call builds a fresh calendar through calendarAt(), so a changed zone takes effect on
 * the next call and no calendar is shared between threads. When ICU fails, functions that return a
 * time give back the time they started from, and those that return a field give 0.
 */
#include "platform/foundation/GregorianCalendar.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/internal/IcuText.h"

namespace platform {
namespace {

// A calendar in the device's current zone (UTC when it is unknown) set to the time; the locale
// decides the week's first day.
std::unique_ptr<icu::GregorianCalendar> calendarAt(std::int64_t milliseconds,
                                                   const icu::Locale& locale = icu::Locale::getRoot()) {
  std::unique_ptr<icu::TimeZone> zone(
      icu::TimeZone::createTimeZone(internal::icuText(Locale::currentTimeZone())));
  // ICU answers an unrecognized identifier with its unknown zone rather than null.
  if (*zone == icu::TimeZone::getUnknown())
    zone.reset(icu::TimeZone::createTimeZone(icu::UnicodeString(u"UTC")));
  UErrorCode status = U_ZERO_ERROR;
  // The calendar takes ownership of the zone, hence the release.
  auto calendar = std::make_unique<icu::GregorianCalendar>(zone.release(), locale, status);
  if (U_FAILURE(status)) return nullptr;
  calendar->setTime(static_cast<UDate>(milliseconds), status);
  if (U_FAILURE(status)) return nullptr;
  return calendar;
}

// A result of 0 cannot be a real day of the month, but as an extended year it also means 1 BC.
int field(std::int64_t milliseconds, UCalendarDateFields which) {
  const auto calendar = calendarAt(milliseconds);
  UErrorCode status = U_ZERO_ERROR;
  const auto value = calendar ? calendar->get(which, status) : 0;
  return U_SUCCESS(status) ? value : 0;
}

enum class Period { day, week, month };

// Local midnight of the first day of the period that holds the time; the time itself when the
// calendar fails.
std::int64_t periodStart(std::int64_t milliseconds, Period period) {
  const auto calendar = calendarAt(milliseconds, icu::Locale(Locale::currentIdentifier().c_str()));
  if (!calendar) return milliseconds;
  UErrorCode status = U_ZERO_ERROR;
  int daysBack = 0;
  if (period == Period::week) {
    const int weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
    // ICU numbers the days from Sunday as 1 to Saturday as 7. With weeks starting on Monday (2), a
    // Sunday gives (1 - 2 + 7) % 7 = 6 days back and a Wednesday gives 2; adding 7 keeps the
    // remainder from going negative.
    daysBack = (weekday - static_cast<int>(calendar->getFirstDayOfWeek(status)) + 7) % 7;
  }
  if (period == Period::month) calendar->set(UCAL_DATE, 1);
  calendar->set(UCAL_HOUR_OF_DAY, 0);
  calendar->set(UCAL_MINUTE, 0);
  calendar->set(UCAL_SECOND, 0);
  calendar->set(UCAL_MILLISECOND, 0);
  // Stepping by calendar days keeps the result at local midnight when the clocks changed during
  // the week; subtracting multiples of 24 hours would land an hour off.
  if (daysBack > 0) calendar->add(UCAL_DATE, -daysBack, status);
  const UDate start = calendar->getTime(status);
  return U_SUCCESS(status) ? static_cast<std::int64_t>(start) : milliseconds;
}

}  // namespace

std::int64_t GregorianCalendar::startOfDay(std::int64_t milliseconds) {
  return periodStart(milliseconds, Period::day);
}

std::int64_t GregorianCalendar::startOfWeek(std::int64_t milliseconds) {
  return periodStart(milliseconds, Period::week);
}

std::int64_t GregorianCalendar::startOfMonth(std::int64_t milliseconds) {
  return periodStart(milliseconds, Period::month);
}

std::int64_t GregorianCalendar::todayAtNoon() {
  const auto now = Clock::current()->nowMilliseconds();
  const auto calendar = calendarAt(now);
  if (!calendar) return now;
  calendar->set(UCAL_HOUR_OF_DAY, 12);
  calendar->set(UCAL_MINUTE, 0);
  calendar->set(UCAL_SECOND, 0);
  calendar->set(UCAL_MILLISECOND, 0);
  UErrorCode status = U_ZERO_ERROR;
  const UDate noon = calendar->getTime(status);
  return U_SUCCESS(status) ? static_cast<std::int64_t>(noon) : now;
}

std::int64_t GregorianCalendar::addingDays(std::int64_t days, std::int64_t toMilliseconds) {
  const auto calendar = calendarAt(toMilliseconds);
  if (!calendar) return toMilliseconds;
  UErrorCode status = U_ZERO_ERROR;
  // Moves by calendar days and keeps the local time of day, so a step across a clock change may
  // span 23 or 25 hours. Negative values go back.
  calendar->add(UCAL_DATE, static_cast<int32_t>(days), status);
  const UDate moved = calendar->getTime(status);
  return U_SUCCESS(status) ? static_cast<std::int64_t>(moved) : toMilliseconds;
}

int GregorianCalendar::dayOfMonth(std::int64_t milliseconds) { return field(milliseconds, UCAL_DATE); }

// The extended year runs on through zero without an era, so 1 BC is 0 and 2 BC is -1.
int GregorianCalendar::year(std::int64_t milliseconds) { return field(milliseconds, UCAL_EXTENDED_YEAR); }

}  // namespace platform
