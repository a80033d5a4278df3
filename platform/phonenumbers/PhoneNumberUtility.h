#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform::phone {

// A number the parser accepted.
struct PhoneNumber {
  int countryCode = 0;
  // The digits after the country calling code, significant leading zeros kept ("0612345678" in
  // Italy), without formatting.
  std::string nationalNumber;
  // The region the number belongs to; none when the calling code is shared and the number fits
  // none of its regions.
  std::optional<std::string> regionID;
};

class PhoneNumberUtility {
 public:
  // The longest text read as a number: fifteen digits at most, with a "+", separators and an
  // extension. The rules' matchers take time far beyond the length of what they read, so a longer
  // text is no number, unread.
  static constexpr std::size_t kLongestWrittenNumber = 64;

  // A number written nationally is read as one of `region`; one starting with "+" carries its
  // own. None when the text is no number (longer than kLongestWrittenNumber among them), or is not
  // valid, or (unless `ignoreType`) is of no known type.
  static std::optional<PhoneNumber> parse(const std::string& text, const std::string& region, bool ignoreType = false);
  // The region of the current locale, "US" without one.
  static std::string defaultRegionCode();
  // The region's example mobile number, written nationally; none for an unknown region.
  static std::optional<std::string> exampleNumber(const std::string& region);
  // A valid number as a person reads it anywhere ("+1 201-555-0123"), read as parse() reads it;
  // none when it is not a valid number.
  static std::optional<std::string> internationalFormat(const std::string& text, const std::string& region);
  // "+<calling code>" of the region; none for an unknown region.
  static std::optional<std::string> callingCodePrefix(const std::string& region);
};

}  // namespace platform::phone
