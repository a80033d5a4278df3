#include "app/Authenticator/AuthenticatorEntryKey.h"

#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/Utils/UnicodeText.h"

namespace keyvant {

AuthenticatorEntryKey::AuthenticatorEntryKey(const PVAuthenticatorSecret& entry)
    : AuthenticatorEntryKey(entry.secret, entry.issuer, entry.email) {}

AuthenticatorEntryKey::AuthenticatorEntryKey(const std::optional<std::string>& secret,
                                             std::optional<std::string> issuer,
                                             std::optional<std::string> label)
    : secret_(secret ? std::optional(UnicodeText::lowercased(*secret)) : std::nullopt),
      issuer_(std::move(issuer)),
      label_(std::move(label)) {}

}  // namespace keyvant
