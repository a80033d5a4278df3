/*
 * Checks formatting and parsing of dates for explicit patterns, locales and time zones. One fixed
 * instant, in milliseconds since 1970, goes through the formatters, and most expected texts follow
 * from it by the zone's offset. Parsing is checked as the reverse of formatting and also for
 * refusing texts that match only in part. One test changes the process-wide locale and time zone
 * to see when a formatter takes them up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "tests/support/PlatformFixture.h"

using platform::DateFormatter;

namespace {

// 2024-03-05 17:30:00.123 UTC.
constexpr std::int64_t kMarchFifth = 1'709'659'800'123;
// The instant above less its time of day: 17 h 30 min and 123 ms are 63,000,123 ms.
constexpr std::int64_t kMarchFifthMidnight = 1'709'596'800'000;
// U+202F in UTF-8.
constexpr const char* kNarrowNoBreakSpace = "\xE2\x80\xAF";

class DateFormatterTest : public testsupport::PlatformFixture {};

struct FormatCase {
  const char* pattern;
  const char* locale;
  const char* timeZone;
  const char* expected;
};

TEST_F(DateFormatterTest, FormatsInTheGivenLocaleAndTimeZone) {
  // The offsets move the clock and sometimes the day. Kolkata is 5:30 ahead, giving 11:00 PM the
  // same day; Tokyo is 9 hours ahead, giving 02:30 on the 6th; Kiritimati is 14 hours ahead, which
  // turns Tuesday into Wednesday.
  const FormatCase cases[] = {
      {"d MMM yyyy,h:mm a", "en_US", "UTC", "5 Mar 2024,5:30 PM"},
      {"d MMM yyyy,h:mm a", "en_US", "Asia/Kolkata", "5 Mar 2024,11:00 PM"},
      {"d MMM yyyy,h:mm a", "fr_FR", "UTC", "5 mars 2024,5:30 PM"},
      {"yyyy-MM-dd HH:mm:ss.SSS", "en_US", "UTC", "2024-03-05 17:30:00.123"},
      {"yyyy-MM-dd HH:mm:ss.SSS", "en_US", "Asia/Tokyo", "2024-03-06 02:30:00.123"},
      {"dd MMM, yyyy", "en_GB", "America/New_York", "05 Mar, 2024"},
      {"dd MMM, yyyy", "de_DE", "Europe/Berlin", "05 M\xC3\xA4rz, 2024"},
      {"EEEE", "fr_FR", "Pacific/Kiritimati", "mercredi"},
      // An unknown zone is taken as UTC rather than failing.
      {"HH:mm", "en_US", "Not/AZone", "17:30"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateFormatter(c.pattern, c.locale, c.timeZone).string(kMarchFifth), c.expected)
        << c.pattern << " " << c.locale << " " << c.timeZone;
  }
}

TEST_F(DateFormatterTest, DefaultsToTheDeviceLocaleAndTimeZone) {
  platform::Locale::setCurrentIdentifier("fr_FR");
  platform::Locale::setCurrentTimeZone("Asia/Tokyo");
  const DateFormatter formatter("d MMM yyyy HH:mm");
  // The defaults are reset before formatting, so the French text in Tokyo time shows that the
  // formatter took both when it was built.
  platform::Locale::reset();
  EXPECT_EQ(formatter.string(kMarchFifth), "6 mars 2024 02:30");
}

TEST_F(DateFormatterTest, ParsesWhatItFormats) {
  const DateFormatter formatters[] = {
      DateFormatter("yyyy-MM-dd HH:mm:ss.SSS", "en_US", "UTC"),
      DateFormatter("yyyy-MM-dd HH:mm:ss.SSS", "en_US", "Asia/Tokyo"),
      DateFormatter("d MMMM yyyy HH:mm:ss.SSS", "fr_FR", "America/New_York"),
      DateFormatter("d MMM yyyy,h:mm:ss.SSS a", "en_US", "Asia/Kolkata"),
  };
  for (const auto& formatter : formatters) {
    const auto text = formatter.string(kMarchFifth);
    // The patterns carry the full date and the milliseconds; with anything less, the instant could
    // not come back exactly.
    EXPECT_EQ(formatter.date(text), kMarchFifth) << text;
  }
  // A pattern without a time gives midnight in the formatter's own zone. Tokyo's midnight comes 9
  // hours before that of UTC, hence the 32,400,000 ms subtracted below.
  EXPECT_EQ(DateFormatter("dd MMM, yyyy", "en_US", "UTC").date("05 Mar, 2024"), kMarchFifthMidnight);
  EXPECT_EQ(DateFormatter("dd MMM, yyyy", "en_US", "Asia/Tokyo").date("05 Mar, 2024"),
            kMarchFifthMidnight - 9 * 3600 * 1000);
}

TEST_F(DateFormatterTest, ParsingFailsUnlessTheWholeTextMatches) {
  // Parsing is not lenient: single digits do not satisfy MM or dd, 30 February and month 13 are
  // refused instead of rolled over, and a French month name fails in an English locale. The last
  // text is not valid UTF-8.
  const std::pair<const char*, const char*> cases[] = {
      {"yyyy-MM-dd HH:mm:ss.SSS", ""},
      {"yyyy-MM-dd HH:mm:ss.SSS", "2024-03-05"},
      {"yyyy-MM-dd HH:mm:ss.SSS", "2024-03-05 17:30:00.123x"},
      {"yyyy-MM-dd HH:mm:ss.SSS", "2024-3-5 17:30:00.123"},
      {"yyyy-MM-dd", "2024-02-30"},
      {"yyyy-MM-dd", "2024-13-01"},
      {"dd MMM, yyyy", "32 Mar, 2024"},
      {"dd MMM, yyyy", "05 Mar 2024"},
      {"dd MMM, yyyy", "05 mars, 2024"},
      {"dd MMM, yyyy", "\xFF\xFE"},
  };
  for (const auto& [pattern, text] : cases) {
    EXPECT_EQ(DateFormatter(pattern, "en_US", "UTC").date(text), std::nullopt)
        << pattern << " [" << text << "]";
  }
}

TEST_F(DateFormatterTest, EnglishWritesAPlainSpaceBeforeTheDayPeriodAndReadsEither) {
  const std::string narrowPattern = std::string("h:mm") + kNarrowNoBreakSpace + "a";
  EXPECT_EQ(DateFormatter(narrowPattern, "en_US", "UTC").string(kMarchFifth), "5:30 PM");
  EXPECT_EQ(DateFormatter(narrowPattern, "en_GB", "UTC").string(kMarchFifth), "5:30 pm");
  // Other languages keep the narrow space their pattern asks for.
  EXPECT_EQ(DateFormatter(narrowPattern, "fr_FR", "UTC").string(kMarchFifth),
            std::string("5:30") + kNarrowNoBreakSpace + "PM");

  // Without a date in the pattern the day is 1 January 1970, so 5:30 PM is 1050 minutes, or
  // 63,000,000 ms.
  const std::int64_t halfPastFive = (17 * 60 + 30) * 60 * 1000;
  for (const auto& pattern : {std::string("h:mm a"), narrowPattern}) {
    const DateFormatter formatter(pattern, "en_US", "UTC");
    EXPECT_EQ(formatter.date("5:30 PM"), halfPastFive);
    EXPECT_EQ(formatter.date(std::string("5:30") + kNarrowNoBreakSpace + "PM"), halfPastFive);
  }
}

TEST_F(DateFormatterTest, AnInvalidPatternNeitherFormatsNorParses) {
  // The T is not quoted, which makes the pattern invalid. The formatter can still be built and
  // then gives an empty text and no date.
  const DateFormatter formatter("yyyy-MM-ddTHH:mm", "en_US", "UTC");
  EXPECT_EQ(formatter.string(kMarchFifth), "");
  EXPECT_EQ(formatter.date("2024-03-05T17:30"), std::nullopt);
}

}  // namespace
