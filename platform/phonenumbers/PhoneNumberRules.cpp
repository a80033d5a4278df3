/*
 * Opens the numbering-rules module on the first call and returns the same rules object from then
 * on.
 */
#include "platform/phonenumbers/PhoneNumberRules.h"

#include "platform/foundation/LazyLibrary.h"

namespace platform::phone {

const PhoneNumberRules& PhoneNumberRules::shared() {
  static const PhoneNumberRules& rules = []() -> const PhoneNumberRules& {
    // Static, so the library object outlives this initialiser.
    static const LazyLibrary module(KEYVANT_PHONE_NUMBER_RULES_MODULE);
    return *module.function<PhoneNumberRulesEntry>(kPhoneNumberRulesSymbol)();
  }();
  return rules;
}

}  // namespace platform::phone
