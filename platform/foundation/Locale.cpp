/*
 * Keeps the device's language, locale and time-zone settings in one locked value and asks ICU for
 * the names of regions and languages. Getters return copies made under the lock, so a caller never
 * holds a reference into state that a setter may replace. The name lookups first filter the code,
 * then turn ICU's echo of an unknown code back into the caller's own spelling.
 */
#include "platform/foundation/Locale.h"

#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <utility>

#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/internal/IcuText.h"

namespace platform {
namespace {

struct Settings {
  std::vector<std::string> preferredLanguages{"en-US"};
  std::string identifier = "en_US";
  std::string timeZone = "UTC";
};

// A function-local static is built on first use, so code that runs during static initialization
// can already read the settings.
Guarded<Settings>& settings() {
  static Guarded<Settings> instance;
  return instance;
}

// Keeps out characters such as '@' or a NUL, which would start keywords or cut the code short once
// it goes to ICU as a C string.
bool isPlausibleCode(std::string_view code) {
  static const CharacterSet codeCharacters = CharacterSet::alphanumerics().adding("-_");
  if (code.empty()) return false;
  for (const char c : code) {
    if (!codeCharacters.contains(c)) return false;
  }
  return true;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

// ICU answers an unknown code with the code itself (in its own spelling), or with nothing.
std::string nameOrCode(std::string_view code, std::string_view icuCode, const icu::UnicodeString& icuName) {
  std::string name;
  icuName.toUTF8String(name);
  // Compared without case because ICU normalizes it: if "xq" comes back as "XQ", that is an echo,
  // not a name, and "xq" is returned.
  if (icuCode.empty() || name.empty() || equalsIgnoringAsciiCase(name, icuCode) ||
      equalsIgnoringAsciiCase(name, code)) {
    return std::string(code);
  }
  return name;
}

icu::Locale displayLocale(const std::optional<std::string>& inLocale) {
  return icu::Locale(inLocale.value_or(Locale::currentIdentifier()).c_str());
}

}  // namespace

std::vector<std::string> Locale::preferredLanguages() {
  return settings().with([](const Settings& s) { return s.preferredLanguages; });
}

void Locale::setPreferredLanguages(std::vector<std::string> languages) {
  settings().with([&](Settings& s) { s.preferredLanguages = std::move(languages); });
}

std::string Locale::currentIdentifier() {
  return settings().with([](const Settings& s) { return s.identifier; });
}

void Locale::setCurrentIdentifier(std::string identifier) {
  settings().with([&](Settings& s) { s.identifier = std::move(identifier); });
}

std::optional<std::string> Locale::currentRegionCode() {
  const auto identifier = currentIdentifier();
  const auto separator = identifier.find_first_of("_-");
  if (separator == std::string::npos) return std::nullopt;
  auto region = identifier.substr(separator + 1);
  // For "en_US.UTF-8" the part after the first separator is "US.UTF-8", cut here to "US". With no
  // further separator, find_first_of gives npos and substr keeps everything; "en_" leaves nothing
  // and answers absent.
  region = region.substr(0, region.find_first_of("_-@."));
  if (region.empty()) return std::nullopt;
  return region;
}

std::string Locale::currentTimeZone() {
  return settings().with([](const Settings& s) { return s.timeZone; });
}

void Locale::setCurrentTimeZone(std::string identifier) {
  settings().with([&](Settings& s) { s.timeZone = std::move(identifier); });
}

bool Locale::isKnownTimeZone(std::string_view identifier) {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString canonical;
  UBool isSystemZone = false;
  icu::TimeZone::getCanonicalID(internal::icuText(identifier), canonical, isSystemZone, status);
  // ICU also succeeds for a custom offset such as "GMT+3" but reports that it is no system zone,
  // so success alone is not enough.
  return U_SUCCESS(status) && isSystemZone;
}

std::string Locale::displayNameForRegion(std::string_view code, const std::optional<std::string>& inLocale) {
  if (!isPlausibleCode(code)) return std::string(code);
  // The empty language puts the code in the country field; alone, "DE" would be read as a
  // language.
  const icu::Locale region("", std::string(code).c_str());
  icu::UnicodeString name;
  region.getDisplayCountry(displayLocale(inLocale), name);
  return nameOrCode(code, region.getCountry(), name);
}

std::string Locale::displayNameForLanguage(std::string_view code,
                                           const std::optional<std::string>& inLocale) {
  if (!isPlausibleCode(code)) return std::string(code);
  const icu::Locale language(std::string(code).c_str());
  icu::UnicodeString name;
  language.getDisplayLanguage(displayLocale(inLocale), name);
  return nameOrCode(code, language.getLanguage(), name);
}

void Locale::reset() {
  settings().with([](Settings& s) { s = Settings{}; });
}

}  // namespace platform
