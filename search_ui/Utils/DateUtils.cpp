/*
 * Writes the time texts of result rows and writes and reads the dates of filters. Row texts use
 * formatters in the device's locale, cached by pattern behind a mutex and remade when the zone or
 * locale has changed. Filter texts use a new formatter with a fixed locale at each call and share
 * no state. Filter days such as yesterday are counted back from today's noon.
 */
#include "search_ui/Utils/DateUtils.h"

#include <cmath>
#include <map>
#include <mutex>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/GregorianCalendar.h"
#include "platform/foundation/Locale.h"

namespace searchkit {
namespace {

// Gregorian calendar and Western digits whatever the user's settings.
constexpr const char* kFilterLocale = "en_US_POSIX";

// A formatter keeps the zone and locale it was made in; the phone's may change while the app runs.
struct CachedFormatter {
  // The zone and locale the formatter was made with, compared with the device's at each lookup.
  std::string timeZone;
  std::string locale;
  std::shared_ptr<const platform::DateFormatter> formatter;
};

// The map is touched only with the mutex held.
struct FormatterCache {
  std::mutex mutex;
  std::map<std::string, CachedFormatter> formatters;
};

FormatterCache& formatterCache() {
  static FormatterCache cache;
  return cache;
}

std::int64_t deviceNow() { return platform::Clock::current()->nowMilliseconds(); }

// Filter dates in the device's zone, read in the Gregorian calendar.
platform::DateFormatter filterFormatter(std::string_view pattern) {
  return platform::DateFormatter(pattern, kFilterLocale, platform::Locale::currentTimeZone());
}

std::string daysBeforeToday(std::int64_t days) {
  using Calendar = platform::GregorianCalendar;
  // Noon leaves hours of room on both sides, so a clock change of an hour cannot push the result
  // into a neighbouring day.
  return DateUtils::filterDateText(Calendar::addingDays(-days, Calendar::todayAtNoon()));
}

}  // namespace

std::string DateUtils::getDisaplayableDate(std::int64_t timestamp) {
  const std::int64_t date = timestamp / 1000 * 1000;
  const auto day = cachedFormatter("yyyy-MM-dd");
  // Days are compared as formatted text, so they begin and end at midnight in the device's zone: a
  // result from 23:59 is no longer today's two minutes later.
  if (day->string(date) == day->string(deviceNow())) return cachedFormatter("h:mm a")->string(date);
  const auto year = cachedFormatter("yyyy");
  const bool thisYear = year->string(date) == year->string(deviceNow());
  return cachedFormatter(thisYear ? "dd MMM" : "dd MMM, yyyy")->string(date);
}

std::shared_ptr<const platform::DateFormatter> DateUtils::cachedFormatter(const std::string& pattern) {
  auto timeZone = platform::Locale::currentTimeZone();
  auto locale = platform::Locale::currentIdentifier();
  auto& cache = formatterCache();
  // Lookup, comparison and replacement share one lock, so threads cannot see a half-changed entry.
  // Callers get shared ownership, and a formatter in use survives its replacement or a reset.
  std::lock_guard lock(cache.mutex);
  auto& cached = cache.formatters[pattern];
  // A pattern asked for the first time has just been given an entry with a null formatter, which
  // the first test catches.
  if (!cached.formatter || cached.timeZone != timeZone || cached.locale != locale) {
    // The formatter is built before the two strings are moved into the entry; in the other order
    // it would be given moved-from strings.
    auto formatter = std::make_shared<const platform::DateFormatter>(pattern, locale, timeZone);
    cached = {std::move(timeZone), std::move(locale), std::move(formatter)};
  }
  return cached.formatter;
}

void DateUtils::resetCachedFormatters() {
  auto& cache = formatterCache();
  std::lock_guard lock(cache.mutex);
  cache.formatters.clear();
}

std::string DateUtils::filterDateText(std::int64_t milliseconds) {
  return filterFormatter("d-M-yyyy").string(milliseconds);
}

std::optional<std::int64_t> DateUtils::filterDateFromText(std::string_view text) {
  return filterFormatter("d-M-yyyy").date(text);
}

std::string DateUtils::today() { return daysBeforeToday(0); }

std::string DateUtils::yesterday() { return daysBeforeToday(1); }

std::string DateUtils::last7thday() { return daysBeforeToday(7); }

std::string DateUtils::thisMonthFirstDay() {
  const auto noon = platform::GregorianCalendar::todayAtNoon();
  // On the 17th this goes back 16 days, on the 1st none.
  return daysBeforeToday(platform::GregorianCalendar::dayOfMonth(noon) - 1);
}

std::string DateUtils::thisYearFirstDay() {
  // Day and month are written without leading zeros, matching the "d-M-yyyy" of the other filter
  // dates.
  return "1-1-" +
         std::to_string(platform::GregorianCalendar::year(platform::GregorianCalendar::todayAtNoon()));
}

std::int64_t millisecondsSince1970(double secondsSince1970) {
  // The product can land just below the whole millisecond it stands for, and a bare cast would
  // then lose one.
  return static_cast<std::int64_t>(std::round(secondsSince1970 * 1000.0));
}

}  // namespace searchkit
