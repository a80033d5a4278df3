/*
 * Checks how dates are shown in results and how filter dates are turned into text and read back,
 * under different time zones, calendars and languages. A test first sets the device's zone, locale
 * and clock, then compares DateUtils with expected text or with instants worked out by `at`.
 * Locale and the formatter cache are shared by the whole process, so the fixture clears the cache
 * before a test and restores both afterwards. Expected instants must be computed after the zone is
 * set, because `at` reads the current zone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "search_ui/Utils/DateUtils.h"
#include "tests/support/PlatformFixture.h"

namespace searchkittest {
namespace {

using searchkit::DateUtils;

class DateUtilsTest : public testsupport::PlatformFixture {
 protected:
  DateUtilsTest() { DateUtils::resetCachedFormatters(); }
  // The locale is reset before the cache is dropped, so that formatters made later start from the
  // restored settings.
  ~DateUtilsTest() override {
    platform::Locale::reset();
    DateUtils::resetCachedFormatters();
  }

  // Puts the device in `zone` and `locale` with the clock at `localNow` there.
  void setDevice(const std::string& zone, const std::string& localNow, const std::string& locale = "en_US") {
    // The zone has to be set before `at` is called, because the same local text names different
    // instants: 15:07:30 is 15:07:30 UTC in the UTC zone but 09:37:30 UTC in Asia/Kolkata.
    platform::Locale::setCurrentTimeZone(zone);
    platform::Locale::setCurrentIdentifier(locale);
    DateUtils::resetCachedFormatters();
    clock->setMilliseconds(at(localNow));
  }

  std::int64_t at(const std::string& localTime) const {
    // The fixed en_US_POSIX locale keeps the expected instants Gregorian even while the device
    // uses another calendar.
    const platform::DateFormatter parse("yyyy-MM-dd HH:mm:ss", "en_US_POSIX", platform::Locale::currentTimeZone());
    const auto date = parse.date(localTime);
    // A fatal ASSERT cannot be used in a function that returns a value, so a text that does not
    // parse is recorded as a failure and yields 0.
    EXPECT_TRUE(date) << localTime;
    return date.value_or(0);
  }
};

TEST_F(DateUtilsTest, ResultTimesInSeveralZones) {
  struct Case {
    std::string now;
    std::string time;
    std::string shown;
  };
  // The same calendar day gives a time, another day of the same year gives day and month, and
  // another year adds the year. The year decides even at short distances: at 00:10 on 1 January, a
  // time some ten minutes earlier is shown as 31 Dec, 2023.
  const std::vector<Case> cases = {
      {"2024-03-05 15:07:30", "2024-03-05 00:00:01", "12:00 AM"},
      {"2024-03-05 15:07:30", "2024-03-05 23:10:00", "11:10 PM"},
      {"2024-03-05 15:07:30", "2024-03-04 23:59:59", "04 Mar"},
      {"2024-03-05 15:07:30", "2024-11-20 08:00:00", "20 Nov"},
      {"2024-03-05 15:07:30", "2019-03-05 15:07:00", "05 Mar, 2019"},
      {"2024-01-01 00:10:00", "2023-12-31 23:59:59", "31 Dec, 2023"},
  };
  for (const std::string zone : {"UTC", "Asia/Kolkata", "America/Los_Angeles", "Pacific/Auckland"}) {
    for (const auto& c : cases) {
      setDevice(zone, c.now);
      EXPECT_EQ(DateUtils::getDisaplayableDate(at(c.time)), c.shown) << zone << " " << c.time;
      // With 999 ms added, 23:59:59 must stay on its own day; rounding up would carry it into the
      // next one.
      EXPECT_EQ(DateUtils::getDisaplayableDate(at(c.time) + 999), c.shown) << "milliseconds are dropped";
    }
  }
}

TEST_F(DateUtilsTest, FilterDatesCountCalendarDays) {
  struct Case {
    std::string zone;
    std::string now;
    std::vector<std::string> texts;  // yesterday, 7 days back, month's first day, year's first day
  };
  // Subtracting multiples of 24 hours would fail here. In New York, 24 hours before 00:30 on 11
  // March is 23:30 on 9 March, as the 10th had 23 hours. In Berlin, 168 hours before 23:45 on 28
  // October is 00:45 on the 22nd, as the 27th had 25 hours.
  const std::vector<Case> cases = {
      {"UTC", "2024-03-05 15:07:30", {"4-3-2024", "27-2-2024", "1-3-2024", "1-1-2024"}},
      // Just after midnight on the day after the clocks went forward.
      {"America/New_York", "2024-03-11 00:30:00", {"10-3-2024", "4-3-2024", "1-3-2024", "1-1-2024"}},
      {"Europe/Berlin", "2024-10-28 23:45:00", {"27-10-2024", "21-10-2024", "1-10-2024", "1-1-2024"}},
      {"Asia/Kolkata", "2024-01-01 00:05:00", {"31-12-2023", "25-12-2023", "1-1-2024", "1-1-2024"}},
  };
  for (const auto& c : cases) {
    setDevice(c.zone, c.now);
    EXPECT_EQ((std::vector<std::string>{DateUtils::yesterday(), DateUtils::last7thday(),
                                        DateUtils::thisMonthFirstDay(), DateUtils::thisYearFirstDay()}),
              c.texts)
        << c.zone << " " << c.now;
  }
}

// The server reads these as Gregorian dates with Western digits, whatever the user's calendar.
TEST_F(DateUtilsTest, FilterDatesIgnoreTheUsersCalendarAndDigits) {
  setDevice("Asia/Bangkok", "2024-03-05 09:00:00", "th_TH@calendar=buddhist");
  // Proves that the locale really changes a plain formatter (2024 + 543 = 2567); otherwise the
  // loop below could pass without testing anything.
  ASSERT_EQ(platform::DateFormatter("yyyy").string(clock->nowMilliseconds()), "2567") << "the device's own calendar";
  for (const std::string locale : {"th_TH@calendar=buddhist", "ar_EG", "ja_JP@calendar=japanese", "fa_IR"}) {
    setDevice("Asia/Bangkok", "2024-03-05 09:00:00", locale);
    EXPECT_EQ(DateUtils::yesterday(), "4-3-2024") << locale;
    EXPECT_EQ(DateUtils::last7thday(), "27-2-2024") << locale;
    EXPECT_EQ(DateUtils::thisMonthFirstDay(), "1-3-2024") << locale;
    EXPECT_EQ(DateUtils::thisYearFirstDay(), "1-1-2024") << locale;
  }
}

// Today and the dates a filter stored read back the same way, so the date sheet opens on the days sent.
TEST_F(DateUtilsTest, RequestDatesReadBackAsGregorianDaysInTheCurrentZone) {
  struct Case {
    std::string text;
    std::string dayStart;  // local time in the device's zone
  };
  // 31-12-2567 has to be read as the Gregorian year 2567 even on a Buddhist calendar, where that
  // number would mean 2024.
  const std::vector<Case> cases = {
      {"5-3-2024", "2024-03-05 00:00:00"},
      {"29-2-2024", "2024-02-29 00:00:00"},
      {"31-12-2567", "2567-12-31 00:00:00"},
  };
  for (const std::string zone : {"Asia/Bangkok", "America/New_York"}) {
    for (const std::string locale :
         {"en_US", "th_TH@calendar=buddhist", "ar_EG", "ja_JP@calendar=japanese"}) {
      setDevice(zone, "2024-03-05 09:00:00", locale);
      EXPECT_EQ(DateUtils::today(), "5-3-2024") << zone << " " << locale;
      for (const auto& c : cases) {
        EXPECT_EQ(DateUtils::filterDateFromText(c.text), at(c.dayStart))
            << zone << " " << locale << " " << c.text;
        // One hour past midnight is still the same day, so the text must come from the day and not
        // from an exact start of day.
        EXPECT_EQ(DateUtils::filterDateText(at(c.dayStart) + 3'600'000), c.text) << zone << " " << locale;
      }
      // Reading is strict: 30 February does not roll over into March, and trailing letters or
      // other separators are refused.
      for (const std::string bad : {"", "30-2-2024", "5-3-24x", "5/3/2024"}) {
        EXPECT_EQ(DateUtils::filterDateFromText(bad), std::nullopt) << locale << " " << bad;
      }
    }
  }
}

TEST_F(DateUtilsTest, CachedFormatterIsMadeOncePerPattern) {
  // Pointers are compared, so this checks that the same formatter object is shared and not just an
  // equal one.
  const auto first = DateUtils::cachedFormatter("dd MMM yyyy h:mm a ");
  EXPECT_EQ(DateUtils::cachedFormatter("dd MMM yyyy h:mm a "), first);
  EXPECT_NE(DateUtils::cachedFormatter("yyyy-MM-dd h:mm a"), first);
}

// The phone's zone or language changed while the app runs: times already shown once follow the
// phone as it is now.
TEST_F(DateUtilsTest, TimesFollowThePhonesZoneAndLanguageOfNow) {
  setDevice("Asia/Kolkata", "2024-03-05 15:07:30");
  const auto time = at("2024-03-05 10:00:00");
  EXPECT_EQ(DateUtils::getDisaplayableDate(time), "10:00 AM");
  const auto first = DateUtils::cachedFormatter("dd MMM yyyy h:mm a ");
  EXPECT_EQ(first->string(time), "05 Mar 2024 10:00 AM ");

  // The setters are called directly, without setDevice, because that would drop the cache and hide
  // a stale formatter. The instant is 04:30 UTC, which in Los Angeles is 20:30 on 4 March while
  // the clock there already reads 5 March; hence a date and no time.
  platform::Locale::setCurrentTimeZone("UTC");
  EXPECT_EQ(DateUtils::getDisaplayableDate(time), "4:30 AM");
  EXPECT_EQ(DateUtils::cachedFormatter("dd MMM yyyy h:mm a ")->string(time), "05 Mar 2024 4:30 AM ");
  platform::Locale::setCurrentTimeZone("America/Los_Angeles");
  EXPECT_EQ(DateUtils::getDisaplayableDate(time), "04 Mar");
  platform::Locale::setCurrentIdentifier("fr_FR");
  EXPECT_EQ(DateUtils::cachedFormatter("dd MMM yyyy")->string(time), "04 mars 2024");
}

TEST(MillisecondsSince1970Test, RoundsHalvesAwayFromZero) {
  // The argument is in seconds. For -0.0005 the product is half a millisecond below zero and
  // becomes -1, not 0. A double holds 1709647509.042 only approximately, so the result must be
  // rounded, not cut off.
  EXPECT_EQ(searchkit::millisecondsSince1970(1.0005), 1001);
  EXPECT_EQ(searchkit::millisecondsSince1970(1.0004), 1000);
  EXPECT_EQ(searchkit::millisecondsSince1970(-0.0005), -1);
  EXPECT_EQ(searchkit::millisecondsSince1970(1709647509.042), 1709647509042);
}

}  // namespace
}  // namespace searchkittest
