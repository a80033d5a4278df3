#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class DateFormatter;
}

namespace searchkit {

// Date texts of result rows and of the date filters.
class DateUtils {
 public:
  // A result's time: the time of day when it lies in today, else day and month, with the year
  // when it is another year. Milliseconds are dropped, toward zero.
  static std::string getDisaplayableDate(std::int64_t timestamp);

  // The formatter of `pattern` in the device's locale and time zone when it was first asked for;
  // kept for the life of the process. Any thread.
  static std::shared_ptr<const platform::DateFormatter> cachedFormatter(const std::string& pattern);
  // Forgets every cached formatter, for tests that change the device's zone or locale.
  static void resetCachedFormatters();

  // Dates of the date filters, "d-M-yyyy" as the search server reads them: always Gregorian
  // with Western digits, in the device's time zone.
  static std::string filterDateText(std::int64_t milliseconds);
  // The start of the day a "d-M-yyyy" text names; absent unless the whole text is such a date.
  static std::optional<std::int64_t> filterDateFromText(std::string_view text);
  static std::string today();
  static std::string yesterday();
  static std::string last7thday();
  static std::string thisMonthFirstDay();
  static std::string thisYearFirstDay();
};

// Seconds since 1970 as milliseconds, to the nearest, halves away from zero.
std::int64_t millisecondsSince1970(double secondsSince1970);

}  // namespace searchkit
