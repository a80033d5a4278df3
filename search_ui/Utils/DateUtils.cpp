#include "search_ui/Utils/DateUtils.h"

#include <cmath>
#include <map>
#include <mutex>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"

namespace searchkit {
namespace {

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;
// Gregorian calendar and Western digits whatever the user's settings.
constexpr const char* kFilterLocale = "en_US_POSIX";

struct FormatterCache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const platform::DateFormatter>> formatters;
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

// Noon of today in the device's zone: whole days back from it stay on the intended dates across
// daylight-saving changes.
std::int64_t todayAtNoon() {
  const auto day = filterFormatter("yyyy-MM-dd").string(deviceNow());
  return filterFormatter("yyyy-MM-dd HH:mm:ss").date(day + " 12:00:00").value_or(deviceNow());
}

std::string daysBeforeToday(int days) {
  return filterFormatter("d-M-yyyy").string(todayAtNoon() - days * kMillisecondsPerDay);
}

}  // namespace

std::string DateUtils::getDisaplayableDate(std::int64_t timestamp) {
  const std::int64_t date = timestamp / 1000 * 1000;
  const auto day = cachedFormatter("yyyy-MM-dd");
  if (day->string(date) == day->string(deviceNow())) return cachedFormatter("h:mm a")->string(date);
  const auto year = cachedFormatter("yyyy");
  const bool thisYear = year->string(date) == year->string(deviceNow());
  return cachedFormatter(thisYear ? "dd MMM" : "dd MMM, yyyy")->string(date);
}

std::shared_ptr<const platform::DateFormatter> DateUtils::cachedFormatter(const std::string& pattern) {
  auto& cache = formatterCache();
  std::lock_guard lock(cache.mutex);
  auto& formatter = cache.formatters[pattern];
  if (!formatter) formatter = std::make_shared<const platform::DateFormatter>(pattern);
  return formatter;
}

void DateUtils::resetCachedFormatters() {
  auto& cache = formatterCache();
  std::lock_guard lock(cache.mutex);
  cache.formatters.clear();
}

std::string DateUtils::yesterday() { return daysBeforeToday(1); }

std::string DateUtils::last7thday() { return daysBeforeToday(7); }

std::string DateUtils::thisMonthFirstDay() { return "1-" + filterFormatter("M-yyyy").string(deviceNow()); }

std::string DateUtils::thisYearFirstDay() { return "1-1-" + filterFormatter("yyyy").string(deviceNow()); }

std::int64_t millisecondsSince1970(double secondsSince1970) {
  return static_cast<std::int64_t>(std::round(secondsSince1970 * 1000.0));
}

}  // namespace searchkit
