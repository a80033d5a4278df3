// The module holding the numbering rules, over the phone-number library.
#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include "platform/phonenumbers/PhoneNumberRules.h"

namespace platform::phone {
namespace {

using i18n::phonenumbers::PhoneNumberUtil;

// Answers through the phone-number library's single instance and keeps no state of its own. Both
// parse() and internationalFormat() start from validNumber(), so they accept the same texts,
// except that parse() may also turn down a number of unknown type.
class PhoneNumberRulesModule : public PhoneNumberRules {
 public:
  std::optional<PhoneNumber> parse(const std::string& text, const std::string& region,
                                   bool ignoreType) const override {
    const auto number = validNumber(text, region);
    if (!number) return std::nullopt;
    if (!ignoreType && library().GetNumberType(*number) == PhoneNumberUtil::UNKNOWN) return std::nullopt;
    PhoneNumber parsed;
    parsed.countryCode = number->country_code();
    library().GetNationalSignificantNumber(*number, &parsed.nationalNumber);
    std::string regionCode;
    library().GetRegionCodeForNumber(*number, &regionCode);
    // "ZZ" is the library's code for an unknown region; it is left out so that callers see no
    // region rather than a false one.
    if (!regionCode.empty() && regionCode != "ZZ") parsed.regionID = regionCode;
    return parsed;
  }

  std::optional<std::string> exampleNumber(const std::string& region) const override {
    i18n::phonenumbers::PhoneNumber number;
    // The library returns false when it has no mobile example for the region, and `number` is then
    // not to be used.
    if (!library().GetExampleNumberForType(region, PhoneNumberUtil::MOBILE, &number)) return std::nullopt;
    std::string written;
    library().Format(number, PhoneNumberUtil::NATIONAL, &written);
    return written;
  }

  std::optional<std::string> internationalFormat(const std::string& text,
                                                 const std::string& region) const override {
    const auto number = validNumber(text, region);
    if (!number) return std::nullopt;
    std::string written;
    library().Format(*number, PhoneNumberUtil::INTERNATIONAL, &written);
    return written;
  }

  int callingCode(const std::string& region) const override {
    return library().GetCountryCodeForRegion(region);
  }

 private:
  static PhoneNumberUtil& library() { return *PhoneNumberUtil::GetInstance(); }

  // The region matters only for text without an international prefix: "+39..." is read as Italian
  // even when `region` is "US". Parsing alone accepts numbers that merely look plausible, so
  // validity is checked separately.
  static std::optional<i18n::phonenumbers::PhoneNumber> validNumber(const std::string& text,
                                                                    const std::string& region) {
    i18n::phonenumbers::PhoneNumber number;
    if (library().Parse(text, region, &number) != PhoneNumberUtil::NO_PARSING_ERROR) return std::nullopt;
    if (!library().IsValidNumber(number)) return std::nullopt;
    return number;
  }
};

}  // namespace
}  // namespace platform::phone

// C linkage keeps the exported name unmangled; it must stay equal to kPhoneNumberRulesSymbol for
// the lookup to find it. The module keeps ownership of the object, so callers must not delete it.
extern "C" const platform::phone::PhoneNumberRules* keyvant_phone_number_rules() {
  static const platform::phone::PhoneNumberRulesModule rules;
  return &rules;
}
