/*
 * Checks the filters that names and properties pass before they are recorded: length, characters,
 * JSON form and consent. Tables of cases carry absent texts beside real ones, as those have rules
 * of their own.
 */
#include <gtest/gtest.h>

#include "KAnalytics/common/KAFilters.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "tests/kanalytics/AnalyticsFixture.h"

namespace {

using kanalytics::KAFilters;
using platform::PropertyValue;

class KAFiltersTest : public kanalyticstest::AnalyticsFixture {};

std::string repeated(const std::string& unit, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += unit;
  return text;
}

TEST_F(KAFiltersTest, LengthCountsUtf16Units) {
  struct Case {
    std::optional<std::string> text;
    bool exceeds;
  };
  // The limit itself passes: 250 units are accepted and 251 exceed. An emoji is a surrogate pair
  // in UTF-16, so 125 of them make 250 units and 126 make 252, although 125 already take 500 bytes
  // in UTF-8.
  const Case cases[] = {
      {repeated("a", 250), false},
      {repeated("a", 251), true},
      {repeated("\xC3\xA9", 250), false},          // é: one unit each
      {repeated("\xF0\x9F\x98\x80", 125), false},  // an emoji: two units each
      {repeated("\xF0\x9F\x98\x80", 126), true},
      {std::string(), false},
      {std::nullopt, false},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(KAFilters::checkIfLengthExceeds(testCase.text, 250, "event"), testCase.exceeds)
        << testCase.text.value_or("<nil>").size();
  }
}

TEST_F(KAFiltersTest, OnlyScreensTakeAnyCharacter) {
  struct Case {
    std::optional<std::string> text;
    const char* type;
    bool accepted;
  };
  const Case cases[] = {
      {"Tab_Tap_69", "event", true},   {"Tab Tap", "event", false},    {"Tab Tap", "screen", true},
      {"caf\xC3\xA9", "group", false}, {std::nullopt, "event", false}, {std::nullopt, "screen", true},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(KAFilters::hasAcceptableChars(testCase.text, testCase.type), testCase.accepted)
        << testCase.text.value_or("<nil>") << " " << testCase.type;
  }
}

TEST_F(KAFiltersTest, PropertiesMustHaveAShortJsonForm) {
  EXPECT_TRUE(KAFilters::validateProperties(std::nullopt, 100000));
  EXPECT_TRUE(KAFilters::validateProperties(PropertyValue::Dictionary{{"k", "v"}}, 100000));
  // The value alone has 100000 characters; with braces, key and quotes the JSON text is at least
  // 100008 long and exceeds the limit.
  EXPECT_FALSE(
      KAFilters::validateProperties(PropertyValue::Dictionary{{"k", std::string(100000, 'x')}}, 100000));
  // JSON has no type for dates, so this dictionary has no JSON form.
  EXPECT_FALSE(
      KAFilters::validateProperties(PropertyValue::Dictionary{{"when", PropertyValue::Date{1}}}, 100000));
  // The byte 0xFF occurs in no valid UTF-8 text, so this cannot be written as JSON either.
  EXPECT_FALSE(KAFilters::validateProperties(PropertyValue::Dictionary{{"k", "\xFF"}}, 100000));
}

TEST_F(KAFiltersTest, NothingPassesWithoutConsent) {
  EXPECT_TRUE(KAFilters::validateScreenName("Home Screen"));
  EXPECT_TRUE(KAFilters::filterEventWithName("open", "j_default", std::nullopt));
  kanalytics::KAPIIManager::getInstance().setTrackingStatus(0);
  EXPECT_FALSE(KAFilters::validateScreenName("Home Screen"));
  EXPECT_FALSE(KAFilters::filterEventWithName("open", "j_default", std::nullopt));
}

}  // namespace
