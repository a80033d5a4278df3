#pragma once

#include <optional>
#include <string>

#include "platform/phonenumbers/PhoneNumberUtility.h"

namespace platform::phone {

// Every region's numbering rules. They live in a module of their own, opened on the first number
// read: their library brings a protocol-buffer runtime that a start should not load.
class PhoneNumberRules {
 public:
  virtual ~PhoneNumberRules() = default;

  // As PhoneNumberUtility::parse.
  virtual std::optional<PhoneNumber> parse(const std::string& text, const std::string& region,
                                           bool ignoreType) const = 0;
  // The region's example mobile number, written nationally; none for an unknown region.
  virtual std::optional<std::string> exampleNumber(const std::string& region) const = 0;
  // As PhoneNumberUtility::internationalFormat.
  virtual std::optional<std::string> internationalFormat(const std::string& text,
                                                         const std::string& region) const = 0;
  // The region's country calling code; 0 for an unknown region.
  virtual int callingCode(const std::string& region) const = 0;

  // The rules of the module, opened on the first call.
  static const PhoneNumberRules& shared();
};

// The module's one entry point.
inline constexpr const char* kPhoneNumberRulesSymbol = "keyvant_phone_number_rules";
using PhoneNumberRulesEntry = const PhoneNumberRules*();

}  // namespace platform::phone
