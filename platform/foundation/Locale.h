#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The device's language and region settings. Tests and the device shell set them; the defaults
// are English in the United States, UTC.
class Locale {
 public:
  // Language identifiers in the user's order of preference, e.g. {"en-US", "fr"}.
  static std::vector<std::string> preferredLanguages();
  static void setPreferredLanguages(std::vector<std::string> languages);

  // The current locale identifier, e.g. "en_US".
  static std::string currentIdentifier();
  static void setCurrentIdentifier(std::string identifier);
  // The region of the current locale identifier ("en_US", "de-DE"), if it names one.
  static std::optional<std::string> currentRegionCode();

  // The device's time zone, as an IANA identifier.
  static std::string currentTimeZone();
  static void setCurrentTimeZone(std::string identifier);
  // Whether `identifier` names a time zone of the IANA database, such as "Asia/Kolkata" or "UTC".
  static bool isKnownTimeZone(std::string_view identifier);

  // A region's name in `inLocale` (default: the current locale), e.g. "DE" -> "Germany"; the code
  // itself when it names no known region.
  static std::string displayNameForRegion(std::string_view code,
                                          const std::optional<std::string>& inLocale = std::nullopt);
  // A language's name in `inLocale` (default: the current locale), e.g. "fr" -> "French"; the code
  // itself when it names no known language.
  static std::string displayNameForLanguage(std::string_view code,
                                            const std::optional<std::string>& inLocale = std::nullopt);

  // Restores the defaults.
  static void reset();
};

}  // namespace platform
