/*
 * Checks how phone numbers are parsed, formatted and shown for a region. Tables of written numbers
 * go through PhoneNumberUtility, which gives a national number and a region or nothing at all. The
 * later tests set the process-wide locale first, since the default region and the text field take
 * theirs from it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/foundation/Locale.h"
#include "platform/phonenumbers/PhoneNumberTextField.h"
#include "platform/phonenumbers/PhoneNumberUtility.h"

namespace {

using platform::phone::PhoneNumberUtility;

// The region is the one assumed for a number written without a calling code. An empty
// nationalNumber means the text must not parse, and regionID is then not looked at.
struct PhoneParseCase {
  const char* name;
  const char* text;
  const char* region;
  std::optional<std::string> nationalNumber;
  std::optional<std::string> regionID;
};

class PhoneParseTable : public ::testing::TestWithParam<PhoneParseCase> {};

TEST_P(PhoneParseTable, GivesTheNationalNumberAndRegion) {
  const auto& row = GetParam();
  const auto number = PhoneNumberUtility::parse(row.text, row.region);
  if (!row.nationalNumber) {
    EXPECT_FALSE(number);
    return;
  }
  ASSERT_TRUE(number);
  EXPECT_EQ(number->nationalNumber, *row.nationalNumber);
  EXPECT_EQ(number->regionID, row.regionID);
}

// A calling code outweighs the given region: "+44 7400 123456" read in the US belongs to GB. The
// leading 0 depends on the country: "07400 123456" loses it in GB, while "02 1234 5678" keeps it
// in Italy. With the unknown region XX, a local number has no rules to be read by.
INSTANTIATE_TEST_SUITE_P(
    PhoneNumbers, PhoneParseTable,
    ::testing::Values(PhoneParseCase{"Local", "(201) 555-0123", "US", "2015550123", "US"},
                      PhoneParseCase{"International", "+44 7400 123456", "US", "7400123456", "GB"},
                      PhoneParseCase{"ItalianLeadingZeroKept", "02 1234 5678", "IT", "0212345678", "IT"},
                      PhoneParseCase{"ItalianFromAbroad", "+39 02 1234 5678", "US", "0212345678", "IT"},
                      PhoneParseCase{"NationalPrefixDropped", "07400 123456", "GB", "7400123456", "GB"},
                      PhoneParseCase{"TooShort", "12345", "US", std::nullopt, std::nullopt},
                      PhoneParseCase{"Letters", "call me", "US", std::nullopt, std::nullopt},
                      PhoneParseCase{"Empty", "", "US", std::nullopt, std::nullopt},
                      PhoneParseCase{"UnknownRegionLocal", "2015550123", "XX", std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The numbering rules' matchers take time far beyond the length of what they read (10,000 digits held
// a screen for seconds): a text longer than any written number is no number, and is not read.
TEST(PhoneNumbers, ATextLongerThanAnyWrittenNumberIsNoNumberUnread) {
  const std::string number = "+1 201-555-0123";
  // Fills up with trailing spaces to the wanted length. The number itself has 15 characters, so
  // length must be at least 15 or the unsigned subtraction wraps round.
  const auto padded = [&](std::size_t length) { return number + std::string(length - number.size(), ' '); };
  const struct Case {
    const char* name;
    std::string text;
    // The first two texts hold the same number and differ by one space, so they pin the limit as
    // inclusive. The third would be costly to match if it were read.
    bool read;
  } cases[] = {
      {"a number padded to the longest written number", padded(PhoneNumberUtility::kLongestWrittenNumber), true},
      {"the same a character longer", padded(PhoneNumberUtility::kLongestWrittenNumber + 1), false},
      {"a hundred thousand digits", std::string(100'000, '9'), false},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(PhoneNumberUtility::parse(each.text, "US").has_value(), each.read) << each.name;
    // Formatting has to keep to the same limit as parsing, and it drops the padding from the text
    // it does read.
    EXPECT_EQ(PhoneNumberUtility::internationalFormat(each.text, "US"),
              each.read ? std::optional<std::string>("+1 201-555-0123") : std::nullopt)
        << each.name;
  }
}

// Ties the two calls together: whatever exampleNumber offers for a region must be accepted by
// parse for that region. An unknown region has no example.
TEST(PhoneNumbers, ExampleNumbersParseBackToTheirRegion) {
  for (const char* region : {"US", "GB", "IT", "IN", "DE", "FR"}) {
    const auto example = PhoneNumberUtility::exampleNumber(region);
    ASSERT_TRUE(example) << region;
    const auto number = PhoneNumberUtility::parse(*example, region);
    ASSERT_TRUE(number) << region << " " << *example;
    EXPECT_EQ(number->regionID, region);
  }
  EXPECT_FALSE(PhoneNumberUtility::exampleNumber("XX"));
}

class PhoneLocaleTest : public ::testing::Test {
 protected:
  // The locale is shared by the whole process, so leaving it changed would alter the default
  // region for later tests.
  ~PhoneLocaleTest() override { platform::Locale::reset(); }
};

TEST_F(PhoneLocaleTest, TheDefaultRegionComesFromTheLocaleOrIsUS) {
  platform::Locale::setCurrentIdentifier("it_IT");
  EXPECT_EQ(PhoneNumberUtility::defaultRegionCode(), "IT");
  // "en" names a language but no region, which is the case that falls back to US.
  platform::Locale::setCurrentIdentifier("en");
  EXPECT_EQ(PhoneNumberUtility::defaultRegionCode(), "US");
}

TEST_F(PhoneLocaleTest, TheFieldShowsTheRegionsFlagPrefixAndExample) {
  // Set before the field is made, because the field is given no region of its own.
  platform::Locale::setCurrentIdentifier("en_GB");
  platform::phone::PhoneNumberTextField field;
  EXPECT_EQ(field.flag(), "");
  field.setWithFlag(true);
  // The UTF-8 bytes of the two regional indicator letters G and B, which together are drawn as the
  // British flag. Until setWithFlag the flag is an empty string.
  EXPECT_EQ(field.flag(), "\xF0\x9F\x87\xAC\xF0\x9F\x87\xA7");
  field.setWithExamplePlaceholder(true);
  EXPECT_EQ(field.placeholder(), PhoneNumberUtility::exampleNumber("GB"));
  EXPECT_EQ(PhoneNumberUtility::callingCodePrefix("GB"), "+44");
  EXPECT_FALSE(PhoneNumberUtility::callingCodePrefix("XX"));
}

}  // namespace
