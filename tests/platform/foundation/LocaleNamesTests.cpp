/*
 * Checks the display names that Locale gives for region and language codes, in an asked locale and
 * in the current one. Tables of code, locale and expected UTF-8 name drive the first two tests;
 * the others cover unknown codes and the default locale.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/foundation/Locale.h"
#include "tests/support/PlatformFixture.h"

using platform::Locale;

namespace {

class LocaleNames : public testsupport::PlatformFixture {};

struct NameCase {
  const char* code;
  const char* inLocale;
  const char* expected;
};

TEST_F(LocaleNames, NamesRegionsInTheAskedLanguage) {
  const NameCase cases[] = {
      {"DE", "en_US", "Germany"},        {"DE", "fr_FR", "Allemagne"},
      {"DE", "de", "Deutschland"},       {"de", "en_US", "Germany"},
      {"419", "en_US", "Latin America"}, {"IN", "hi", "\xE0\xA4\xAD\xE0\xA4\xBE\xE0\xA4\xB0\xE0\xA4\xA4"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Locale::displayNameForRegion(c.code, c.inLocale), c.expected) << c.code;
}

TEST_F(LocaleNames, NamesLanguagesInTheAskedLanguage) {
  // The French name is split into two literals because "a" is a hex digit and would be read as
  // part of the escape before it. "pt-BR" yields the bare language name, without its region.
  const NameCase cases[] = {
      {"fr", "en_US", "French"},
      {"fr", "fr_FR",
       "fran\xC3\xA7"
       "ais"},
      {"de", "de_DE", "Deutsch"},
      {"pt-BR", "en_US", "Portuguese"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Locale::displayNameForLanguage(c.code, c.inLocale), c.expected) << c.code;
}

TEST_F(LocaleNames, GiveTheCodeBackWhenItNamesNothingKnown) {
  // The code must come back unchanged, so "xq" is not upper-cased although "de" is accepted as
  // "DE" above.
  for (const char* code : {"XQ", "xq", "", "12345", "E$", "en-US", "\xC3\xBC"}) {
    EXPECT_EQ(Locale::displayNameForRegion(code, "en_US"), code) << code;
  }
  for (const char* code : {"xx", "qaa", "", "!!", "e n", "\xC3\xBC"}) {
    EXPECT_EQ(Locale::displayNameForLanguage(code, "en_US"), code) << code;
  }
}

TEST_F(LocaleNames, DefaultToTheCurrentLocale) {
  Locale::setCurrentIdentifier("fr_FR");
  EXPECT_EQ(Locale::displayNameForRegion("DE"), "Allemagne");
  EXPECT_EQ(Locale::displayNameForLanguage("en"), "anglais");
}

}  // namespace
