/*
 * Builds an entry's comparison key once, with differences of writing evened out, so that the
 * header's defaulted comparison can work field by field.
 */
#include "app/Authenticator/AuthenticatorEntryKey.h"

#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/Utils/UnicodeText.h"
#include "app/otp/OTPGenerator.h"

namespace keyvant {

AuthenticatorEntryKey::AuthenticatorEntryKey(const PVAuthenticatorSecret& entry)
    : secret_(entry.secret ? std::optional(UnicodeText::lowercased(*entry.secret)) : std::nullopt),
      issuer_(entry.issuer),
      label_(entry.email) {
  const OTPParameters defaults;
  codeRules_.emplace(entry.timePeriod.value_or(defaults.period), entry.digits.value_or(defaults.digits),
                     entry.algorithm.value_or(defaults.algorithm));
}

// With the rules absent, the part never equals a full key; two full keys that differ only in
// digits share one part.
AuthenticatorEntryKey AuthenticatorEntryKey::backedUpPart() const {
  auto part = *this;
  part.codeRules_.reset();
  return part;
}

}  // namespace keyvant
