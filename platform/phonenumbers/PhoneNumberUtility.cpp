/*
 * Checks the length of written numbers and passes them on to the shared numbering rules, which do
 * the reading and formatting. Every call that reaches those rules may be the one that opens their
 * module.
 */
#include "platform/phonenumbers/PhoneNumberUtility.h"

#include "platform/foundation/Locale.h"
#include "platform/phonenumbers/PhoneNumberRules.h"

namespace platform::phone {

std::optional<PhoneNumber> PhoneNumberUtility::parse(const std::string& text, const std::string& region,
                                                     bool ignoreType) {
  // Counted in bytes and tested before shared(), so an overlong text neither opens the module nor
  // reaches its matchers.
  if (text.size() > kLongestWrittenNumber) return std::nullopt;
  return PhoneNumberRules::shared().parse(text, region, ignoreType);
}

std::string PhoneNumberUtility::defaultRegionCode() { return Locale::currentRegionCode().value_or("US"); }

std::optional<std::string> PhoneNumberUtility::exampleNumber(const std::string& region) {
  return PhoneNumberRules::shared().exampleNumber(region);
}

std::optional<std::string> PhoneNumberUtility::internationalFormat(const std::string& text,
                                                                   const std::string& region) {
  if (text.size() > kLongestWrittenNumber) return std::nullopt;
  return PhoneNumberRules::shared().internationalFormat(text, region);
}

std::optional<std::string> PhoneNumberUtility::callingCodePrefix(const std::string& region) {
  const int code = PhoneNumberRules::shared().callingCode(region);
  // Zero marks an unknown region and must not become "+0"; a code of 1 gives "+1".
  if (code == 0) return std::nullopt;
  return "+" + std::to_string(code);
}

}  // namespace platform::phone
