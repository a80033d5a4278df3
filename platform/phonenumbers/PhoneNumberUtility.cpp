#include "platform/phonenumbers/PhoneNumberUtility.h"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include "platform/foundation/Locale.h"

namespace platform::phone {
namespace {

using i18n::phonenumbers::PhoneNumberUtil;

PhoneNumberUtil& library() { return *PhoneNumberUtil::GetInstance(); }

}  // namespace

std::optional<PhoneNumber> PhoneNumberUtility::parse(const std::string& text, const std::string& region,
                                                     bool ignoreType) {
  i18n::phonenumbers::PhoneNumber number;
  if (library().Parse(text, region, &number) != PhoneNumberUtil::NO_PARSING_ERROR) return std::nullopt;
  if (!library().IsValidNumber(number)) return std::nullopt;
  if (!ignoreType && library().GetNumberType(number) == PhoneNumberUtil::UNKNOWN) return std::nullopt;
  PhoneNumber parsed;
  parsed.countryCode = number.country_code();
  library().GetNationalSignificantNumber(number, &parsed.nationalNumber);
  std::string regionCode;
  library().GetRegionCodeForNumber(number, &regionCode);
  if (!regionCode.empty() && regionCode != "ZZ") parsed.regionID = regionCode;
  return parsed;
}

std::string PhoneNumberUtility::defaultRegionCode() { return Locale::currentRegionCode().value_or("US"); }

std::optional<std::string> PhoneNumberUtility::exampleNumber(const std::string& region) {
  i18n::phonenumbers::PhoneNumber number;
  if (!library().GetExampleNumberForType(region, PhoneNumberUtil::MOBILE, &number)) return std::nullopt;
  std::string written;
  library().Format(number, PhoneNumberUtil::NATIONAL, &written);
  return written;
}

std::optional<std::string> PhoneNumberUtility::callingCodePrefix(const std::string& region) {
  const int code = library().GetCountryCodeForRegion(region);
  if (code == 0) return std::nullopt;
  return "+" + std::to_string(code);
}

}  // namespace platform::phone
