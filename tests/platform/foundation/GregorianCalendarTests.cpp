/*
 * Checks calendar arithmetic on millisecond timestamps by comparing wall-clock text, with zones
 * and dates picked around summer-time changes, a leap day and differing first weekdays. Each case
 * turns local text into a timestamp, which also selects the current time zone, passes it to the
 * calendar directly or through the fixture's clock, and formats the result back in that zone. The
 * zone therefore has to be set before a calendar call or a formatting call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/GregorianCalendar.h"
#include "platform/foundation/Locale.h"
#include "tests/support/PlatformFixture.h"

namespace foundationtest {
namespace {

using platform::GregorianCalendar;

class GregorianCalendarTest : public testsupport::PlatformFixture {
 protected:
  // Leaves the zone set as the current one, which local relies on because it names none itself.
  // Text that does not parse fails the test but returns 0, so the remaining checks still run.
  std::int64_t at(const std::string& zone, const std::string& localTime) {
    platform::Locale::setCurrentTimeZone(zone);
    const auto parsed = platform::DateFormatter("yyyy-MM-dd HH:mm:ss", "en_US_POSIX", zone).date(localTime);
    EXPECT_TRUE(parsed) << localTime;
    return parsed.value_or(0);
  }
  static std::string local(std::int64_t milliseconds) {
    return platform::DateFormatter("yyyy-MM-dd HH:mm:ss", "en_US_POSIX").string(milliseconds);
  }
};

TEST_F(GregorianCalendarTest, NoonAndWholeDaysKeepTheWallTimeAcrossClockChanges) {
  struct Case {
    std::string zone;
    std::string now;
    int days;
    std::string noon;
    std::string moved;
  };
  // Berlin's 29 March 2020 has only 23 hours, so going back from its noon to the previous noon is
  // 23 hours, not 24; subtracting a fixed day would land on 11:00. In New York 01:30 occurs twice
  // on 1 November, yet both readings share one noon. The first and last rows cross the 29 February
  // of a leap year.
  const std::vector<Case> cases = {
      {"Europe/Berlin", "2020-03-05 00:00:00", -7, "2020-03-05 12:00:00", "2020-02-27 12:00:00"},
      {"Europe/Berlin", "2020-03-29 23:59:59", -1, "2020-03-29 12:00:00", "2020-03-28 12:00:00"},
      {"America/New_York", "2020-11-01 01:30:00", 7, "2020-11-01 12:00:00", "2020-11-08 12:00:00"},
      {"UTC", "2024-03-01 06:00:00", -1, "2024-03-01 12:00:00", "2024-02-29 12:00:00"},
  };
  for (const auto& c : cases) {
    clock->setMilliseconds(at(c.zone, c.now));
    const auto noon = GregorianCalendar::todayAtNoon();
    EXPECT_EQ(local(noon), c.noon) << c.zone;
    EXPECT_EQ(local(GregorianCalendar::addingDays(c.days, noon)), c.moved) << c.zone;
  }
}

// Periods begin at local midnight of their first day, summer time or not; the week on the
// locale's first weekday.
TEST_F(GregorianCalendarTest, DayWeekAndMonthBeginAtLocalMidnight) {
  struct Case {
    std::string locale;
    std::string zone;
    std::string now;
    std::string day;
    std::string week;
    std::string month;
  };
  // 15 July 2026 is a Wednesday: the US week began on Sunday the 12th, the German one on Monday
  // the 13th.
  const std::vector<Case> cases = {
      {"en_US", "Europe/Berlin", "2026-07-15 10:30:00", "2026-07-15 00:00:00", "2026-07-12 00:00:00",
       "2026-07-01 00:00:00"},
      {"de_DE", "Europe/Berlin", "2026-07-15 10:30:00", "2026-07-15 00:00:00", "2026-07-13 00:00:00",
       "2026-07-01 00:00:00"},
      // The month began in winter time, the day in summer time.
      {"de_DE", "Europe/Berlin", "2026-03-30 00:15:00", "2026-03-30 00:00:00", "2026-03-30 00:00:00",
       "2026-03-01 00:00:00"},
      {"en_US", "America/New_York", "2026-11-02 23:59:59", "2026-11-02 00:00:00", "2026-11-01 00:00:00",
       "2026-11-01 00:00:00"},
  };
  for (const auto& c : cases) {
    platform::Locale::setCurrentIdentifier(c.locale);
    const auto now = at(c.zone, c.now);
    EXPECT_EQ(local(GregorianCalendar::startOfDay(now)), c.day) << c.locale << " " << c.now;
    EXPECT_EQ(local(GregorianCalendar::startOfWeek(now)), c.week) << c.locale << " " << c.now;
    EXPECT_EQ(local(GregorianCalendar::startOfMonth(now)), c.month) << c.locale << " " << c.now;
    // Skipping 11 characters, the date and its space, leaves just the time to compare.
    EXPECT_EQ(local(GregorianCalendar::addingDays(1, GregorianCalendar::startOfDay(now))).substr(11),
              "00:00:00");
  }
}

TEST_F(GregorianCalendarTest, DayAndYearAreGregorianWhateverTheUsersCalendar) {
  // In the Buddhist calendar 2020 is the year 2563, so a calendar taken from the user's locale
  // would fail the year check below.
  platform::Locale::setCurrentIdentifier("th_TH@calendar=buddhist");
  const auto moment = at("Asia/Bangkok", "2020-02-29 23:30:00");
  EXPECT_EQ(GregorianCalendar::dayOfMonth(moment), 29);
  EXPECT_EQ(GregorianCalendar::year(moment), 2020);
  // The argument is evaluated first and switches the zone to UTC; one hour after 23:30 on the 29th
  // is 00:30 on 1 March.
  EXPECT_EQ(GregorianCalendar::dayOfMonth(at("UTC", "2020-02-29 23:30:00") + 3'600'000), 1);
}

}  // namespace
}  // namespace foundationtest
