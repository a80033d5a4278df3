#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/PVConfiguration.h"
#include "platform/foundation/PropertyValue.h"

namespace localkelo {
class AccountsService;
}

namespace apptest {

// An account as the sign-in leaves it on this phone and at the accounts server.
struct SignedInAccount {
  std::string kuid;
  std::string pushToken;
  std::string deviceToken;
  std::string accessToken;
  std::string clientSecret;
  std::int64_t expiresAtMilliseconds = 0;
  bool biometric = false;
  bool makeCurrent = true;
};

// The account store's items (those of the single-sign-on framework included), the account record
// with this device's registration, and on `server` the account, its grant, the access token and
// the registered device. The account becomes current when asked; else the current one stays.
// False when the account store refused the items.
[[nodiscard]] bool signInAccount(localkelo::AccountsService& server, const keyvant::PVConfiguration& config,
                                 const SignedInAccount& account);
// The data-centre meta of the sign-in, rewriting the photo host when `photoHost` is given.
std::string locationMeta(const std::string& photoHost = "");
// The account's entry of the single-sign-on user details ("KKeyvant_USERDETAILS"): display name,
// e-mail, the photo when one was given, full name. None when the item or the entry is missing.
std::optional<platform::PropertyValue::Array> userDetailsOf(const keyvant::PVConfiguration& config,
                                                            const std::string& kuid);
// Base64 of this device's public key under `config`, made on first use.
std::string publicKeyOfThisDevice(const keyvant::PVConfiguration& config);

}  // namespace apptest
