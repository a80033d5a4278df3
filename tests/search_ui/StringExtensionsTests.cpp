/*
 * Checks the text and colour helpers: whole-string tests for phone numbers and email addresses,
 * sentence casing done in place, and colour arithmetic on a colour that has no RGB components. The
 * casing test swaps the process-wide main bundle for a temporary one and puts it back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/ui/Color.h"
#include "search_ui/Utils/ColorExtensions.h"
#include "search_ui/Utils/StringExtensions.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;

struct TextCheckCase {
  std::string text;
  bool expected;
};

using StringExtensionsTest = SearchKitFixture;

// Either "+" or "00" counts as the prefix, and the digits after it are counted: 6 and 14 pass, 5
// and 15 fail. The case ending in a newline catches a pattern whose end anchor also matches before
// a final line break.
TEST_F(StringExtensionsTest, PhoneNumbersNeedAPrefixAndSixToFourteenDigits) {
  const std::vector<TextCheckCase> cases = {
      {"+123456", true},          {"00123456", true},  {"+12345678901234", true}, {"123456", false},
      {"+12345", false},          {"+123456789012345", false}, {"+12 3456", false}, {"+123456\n", false},
      {"0123456", false},         {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(searchkit::isPhoneNumber(c.text), c.expected) << "'" << c.text << "'";
}

TEST_F(StringExtensionsTest, EmailsNeedATopLevelPartOfTwoToFourLettersInAnyCase) {
  const std::vector<TextCheckCase> cases = {
      {"ann@example.io", true},   {"Ann.Lee+x@mail.example.COM", true}, {"a_b%c@x-y.info", true},
      {"ann@example.museum", false}, {"ann@example.c", false},          {"ann example@x.com", false},
      {"ann@example", false},     {"@example.com", false},             {"ann@example.com ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(searchkit::isEmail(c.text), c.expected) << "'" << c.text << "'";
}

TEST_F(StringExtensionsTest, SentenceCaseOnlyWithALocalisedMainBundle) {
  const auto bundle = device.path() / "Host.app";
  std::filesystem::create_directories(bundle);
  platform::Bundle::setMain(platform::Bundle(bundle));
  std::string text = "dISMISS 2 NOW";
  searchkit::removeUpperCaseExcepFirstChar(text);
  EXPECT_EQ(text, "dISMISS 2 NOW") << "no localisation";

  // The main bundle is not set again, so the new directory must be noticed when the function is
  // called.
  std::filesystem::create_directories(bundle / "en.lproj");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"dISMISS 2 NOW", "Dismiss 2 now"},
      {"ßTRASSE", "SStrasse"},
      {"éCOLE", "École"},
      {"", ""},
  };
  // Taken by value because the helper rewrites its argument. Upper-casing can lengthen the text:
  // the single letter "ß" becomes "SS".
  for (auto [from, expected] : cases) {
    searchkit::removeUpperCaseExcepFirstChar(from);
    EXPECT_EQ(from, expected);
  }
  platform::Bundle::resetMain();
}

TEST_F(StringExtensionsTest, ColourArithmeticLeavesColoursWithoutAnRgbFormAlone) {
  const auto pattern = ui::Color::patternImage("stripes");
  EXPECT_FALSE(searchkit::adjust(pattern, -30));
  EXPECT_EQ(searchkit::lighterColor(pattern, 0.5, 0.4), pattern);
}

}  // namespace
}  // namespace searchkittest
