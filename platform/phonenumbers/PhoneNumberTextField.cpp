/*
 * Fills in a phone field's placeholder, flag and calling code from the current locale's region,
 * which is looked up on each use rather than stored.
 */
#include "platform/phonenumbers/PhoneNumberTextField.h"

#include "platform/phonenumbers/PhoneNumberUtility.h"

namespace platform::phone {

void PhoneNumberTextField::setWithExamplePlaceholder(bool on) {
  withExamplePlaceholder_ = on;
  // Turning the option off leaves the present placeholder in place.
  if (on) setPlaceholder(PhoneNumberUtility::exampleNumber(currentRegion()));
}

std::string PhoneNumberTextField::currentRegion() const { return PhoneNumberUtility::defaultRegionCode(); }

std::string PhoneNumberTextField::flag() const {
  const auto region = currentRegion();
  if (!withFlag_ || region.size() != 2) return {};
  std::string flag;
  // Each letter as its regional indicator symbol, U+1F1E6 onwards, in UTF-8.
  for (const char letter : region) {
    if (letter < 'A' || letter > 'Z') return {};
    // For 'U', 20 letters after 'A', this is U+1F1FA, written as the bytes F0 9F 87 BA.
    const char32_t symbol = 0x1F1E6 + static_cast<char32_t>(letter - 'A');
    flag += static_cast<char>(0xF0);
    flag += static_cast<char>(0x80 | ((symbol >> 12) & 0x3F));
    flag += static_cast<char>(0x80 | ((symbol >> 6) & 0x3F));
    flag += static_cast<char>(0x80 | (symbol & 0x3F));
  }
  return flag;
}

void PhoneNumberTextField::firstResponderStatusChanged(bool isFirstResponder) {
  ui::TextField::firstResponderStatusChanged(isFirstResponder);
  // Text already in the field is never overwritten; the prefix goes only into an empty one.
  if (!isFirstResponder || !withPrefix_ || !text().empty()) return;
  if (const auto prefix = PhoneNumberUtility::callingCodePrefix(currentRegion())) setText(*prefix + " ");
}

}  // namespace platform::phone
