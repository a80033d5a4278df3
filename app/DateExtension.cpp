/*
 * Words the distance between a date and now by stepping a calendar from the earlier time to the
 * later one, unit by unit. The first unit that counts at least one gives the text, so smaller
 * remainders are dropped. Any calendar failure reads as "Just now".
 */
#include "app/DateExtension.h"

#include <unicode/calendar.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Locale.h"

namespace keyvant {
namespace {

struct Unit {
  UCalendarDateFields field;
  const char* plural;
  const char* one;
  const char* last;
};

// Largest first: each unit counts only what the larger ones leave over.
constexpr Unit kUnits[] = {
    {UCAL_YEAR, " years ago", "1 year ago", "Last year"},
    {UCAL_MONTH, " months ago", "1 month ago", "Last month"},
    {UCAL_WEEK_OF_MONTH, " weeks ago", "1 week ago", "Last week"},
    {UCAL_DATE, " days ago", "1 day ago", "Yesterday"},
    {UCAL_HOUR_OF_DAY, " hours ago", "1 hour ago", "An hour ago"},
    {UCAL_MINUTE, " minutes ago", "1 minute ago", "A minute ago"},
};

std::unique_ptr<icu::Calendar> currentCalendar() {
  UErrorCode status = U_ZERO_ERROR;
  const auto zoneName = platform::Locale::currentTimeZone();
  auto* zone = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneName));
  // createInstance() takes ownership of `zone`, so it must not be deleted here.
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
      zone, icu::Locale(platform::Locale::currentIdentifier().c_str()), status));
  if (U_FAILURE(status)) return nullptr;
  return calendar;
}

}  // namespace

std::string DateExtension::timeAgo(std::int64_t dateMilliseconds, bool numericDates) {
  const std::int64_t now = platform::Clock::current()->nowMilliseconds();
  // Ordering the two times keeps every count from going negative, whichever side of now the date
  // lies on.
  const auto earlier = static_cast<UDate>(std::min(dateMilliseconds, now));
  const auto later = static_cast<UDate>(std::max(dateMilliseconds, now));
  const auto calendar = currentCalendar();
  if (!calendar) return "Just now";
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(earlier, status);
  for (const auto& unit : kUnits) {
    // Moves the calendar on by the counted units, so the next unit counts what is left.
    const int32_t count = calendar->fieldDifference(later, unit.field, status);
    if (U_FAILURE(status)) return "Just now";
    if (count >= 2) return std::to_string(count) + unit.plural;
    // Ten days ago counts one whole week and reads "Last week", or "1 week ago" with
    // `numericDates`. Units are elapsed time, not calendar days: 20 hours ago reads "20 hours ago"
    // even across midnight.
    if (count == 1) return numericDates ? unit.one : unit.last;
  }
  // Reached only when less than a minute is left; 0 to 2 seconds fall through to "Just now".
  const int32_t seconds = calendar->fieldDifference(later, UCAL_SECOND, status);
  if (U_SUCCESS(status) && seconds >= 3) return std::to_string(seconds) + " seconds ago";
  return "Just now";
}

}  // namespace keyvant
