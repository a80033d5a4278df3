#pragma once

#include <cstdint>
#include <string>

namespace keyvant {

// The app's additions to dates, given as milliseconds since 1970.
class DateExtension {
 public:
  // How long ago the date was, in fixed English, by the largest calendar unit that has passed
  // ("3 days ago", "Yesterday", "Just now"); a date in the future reads as one in the past.
  // `numericDates` writes a single unit as "1 day ago" rather than "Yesterday".
  static std::string timeAgo(std::int64_t dateMilliseconds, bool numericDates);
};

}  // namespace keyvant
