/*
 * Checks the string helpers that drop spaces and group characters, and the helper that puts the
 * age of a date into words. The cases sit in tables: INSTANTIATE_TEST_SUITE_P hands each struct to
 * the TEST_P of the same suite, which compares the helper's result with exact text. The string
 * suites need no platform. The time suites run on a fixture with a manual clock, and build their
 * dates as offsets from that clock's reading, so the real time of day plays no part.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "app/DateExtension.h"
#include "app/StringExtension.h"
#include "platform/foundation/Locale.h"
#include "tests/support/PlatformFixture.h"

namespace {

using keyvant::StringExtension;

struct SpacesCase {
  std::string text;
  std::string expected;
};

class RemovingSpaces : public testing::TestWithParam<SpacesCase> {};

TEST_P(RemovingSpaces, TrimsTheEndsAndDropsEverySpace) {
  EXPECT_EQ(StringExtension::removingSpaces(GetParam().text), GetParam().expected);
}

// Trimming and dropping are two separate rules. In "\n12\t3 4\n5\r\n" the outer line breaks are
// trimmed, the space between 3 and 4 is dropped, and the inner tab and line break survive.
INSTANTIATE_TEST_SUITE_P(Texts, RemovingSpaces,
                         testing::Values(SpacesCase{" 12 34 ", "1234"}, SpacesCase{"1234", "1234"},
                                         SpacesCase{"", ""}, SpacesCase{" \t\n ", ""},
                                         // Tabs and line breaks inside stay; only U+0020 goes.
                                         SpacesCase{"\n12\t3 4\n5\r\n", "12\t34\n5"},
                                         // Other spaces are trimmed at the ends, kept inside.
                                         SpacesCase{"\u00A012\u00A034 5\u2003", "12\u00A0345"}));

// `every` is the size of a group. The last group may be shorter, and no separator follows it:
// seven digits by three give 3 + 3 + 1.
struct SeparateCase {
  std::string text;
  int every;
  std::string separator;
  std::string expected;
};

class Separate : public testing::TestWithParam<SeparateCase> {};

TEST_P(Separate, PutsTheSeparatorBetweenGroups) {
  const auto& separate = GetParam();
  EXPECT_EQ(StringExtension::separate(separate.text, separate.every, separate.separator), separate.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Separate,
    testing::Values(SeparateCase{"123456", 3, " ", "123 456"}, SeparateCase{"1234567", 3, "-", "123-456-7"},
                    SeparateCase{"abcd1234efgh", 4, " ", "abcd 1234 efgh"}, SeparateCase{"", 3, " ", ""},
                    SeparateCase{"12", 3, " ", "12"}, SeparateCase{"1234", 1, ".", "1.2.3.4"},
                    // Characters, not bytes, are counted.
                    SeparateCase{"éèêë", 2, " ", "éè êë"},
                    SeparateCase{"e\u0301e\u0301", 1, "|", "e\u0301|e\u0301"},
                    // A count of zero or less leaves the text alone instead of failing.
                    SeparateCase{"123456", 0, " ", "123456"}, SeparateCase{"123456", -2, " ", "123456"}));

// `name` becomes the end of the test's name, so it must be unique in the table and hold only
// letters and digits. A negative offset lies in the past.
struct TimeAgoCase {
  const char* name;
  std::int64_t offsetSeconds;
  const char* words;
  const char* numeric;
};

class TimeAgo : public testsupport::PlatformFixture, public testing::WithParamInterface<TimeAgoCase> {};

TEST_P(TimeAgo, NamesTheLargestUnitThatPassed) {
  // The manual clock stands at 2023-11-14 22:13:20 UTC.
  const auto& timeAgo = GetParam();
  const std::int64_t date = clock->nowMilliseconds() + timeAgo.offsetSeconds * 1000;
  EXPECT_EQ(keyvant::DateExtension::timeAgo(date, false), timeAgo.words);
  EXPECT_EQ(keyvant::DateExtension::timeAgo(date, true), timeAgo.numeric);
}

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

// Part units are cut off, not rounded: 3 hours 59 minutes reads as 3 hours, and 13 days as one
// week. Months and years follow the calendar: 396 days back is 14 October 2022, a year and a
// month.
INSTANTIATE_TEST_SUITE_P(
    Dates, TimeAgo,
    testing::Values(TimeAgoCase{"Now", 0, "Just now", "Just now"},
                    TimeAgoCase{"TwoSeconds", -2, "Just now", "Just now"},
                    TimeAgoCase{"ThreeSeconds", -3, "3 seconds ago", "3 seconds ago"},
                    TimeAgoCase{"FiftyNineSeconds", -59, "59 seconds ago", "59 seconds ago"},
                    TimeAgoCase{"OneMinute", -kMinute, "A minute ago", "1 minute ago"},
                    TimeAgoCase{"NinetyMinutes", -90 * kMinute, "An hour ago", "1 hour ago"},
                    TimeAgoCase{"ThreeHours", -3 * kHour - 59 * kMinute, "3 hours ago", "3 hours ago"},
                    TimeAgoCase{"OneDay", -kDay - 5 * kHour, "Yesterday", "1 day ago"},
                    TimeAgoCase{"SixDays", -6 * kDay, "6 days ago", "6 days ago"},
                    TimeAgoCase{"EightDays", -8 * kDay, "Last week", "1 week ago"},
                    TimeAgoCase{"ThirteenDays", -13 * kDay, "Last week", "1 week ago"},
                    TimeAgoCase{"FifteenDays", -15 * kDay, "2 weeks ago", "2 weeks ago"},
                    // 10 October: one month and four days.
                    TimeAgoCase{"ThirtyFiveDays", -35 * kDay, "Last month", "1 month ago"},
                    TimeAgoCase{"SeventyDays", -70 * kDay, "2 months ago", "2 months ago"},
                    TimeAgoCase{"ThirteenMonths", -396 * kDay, "Last year", "1 year ago"},
                    TimeAgoCase{"ThreeYears", -1100 * kDay, "3 years ago", "3 years ago"},
                    // A date in the future reads like one in the past.
                    TimeAgoCase{"FiveMinutesAhead", 5 * kMinute, "5 minutes ago", "5 minutes ago"},
                    TimeAgoCase{"OneDayAhead", kDay, "Yesterday", "1 day ago"}),
    [](const auto& info) { return std::string(info.param.name); });

class TimeAgoZones : public testsupport::PlatformFixture {};

TEST_F(TimeAgoZones, CountCalendarDaysInTheDevicesTimeZone) {
  // Across the spring change in New York a calendar day is 23 hours long.
  platform::Locale::setCurrentTimeZone("America/New_York");
  // This is 04:00 UTC. 23 hours earlier is 05:00 UTC on 10 March, which is midnight in New York,
  // still on winter time: one whole calendar day.
  clock->setMilliseconds(1'710'129'600'000);  // 2024-03-11 00:00 in New York
  EXPECT_EQ(keyvant::DateExtension::timeAgo(clock->nowMilliseconds() - 23 * kHour * 1000, true), "1 day ago");
  // The same two instants in UTC run from 05:00 to 04:00 the next day, an hour short of a day. The
  // helper must therefore use the zone set at the time of each call.
  platform::Locale::setCurrentTimeZone("UTC");
  EXPECT_EQ(keyvant::DateExtension::timeAgo(clock->nowMilliseconds() - 23 * kHour * 1000, true),
            "23 hours ago");
}

}  // namespace
