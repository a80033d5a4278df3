#pragma once

#include <string>

#include "app/PVConfiguration.h"

namespace keyvant {

// The keys of the per-account keychain items.
class AccountKeychainItems {
 public:
  // The account record: "PVUSER_" and the id.
  static std::string userRecordKey(const std::string& kuid);
  // The single-sign-on items: the service, "_", the id, "_" and the suffix ("client_secret",
  // "refresh_token", "access_token_dictionary").
  static std::string perAccountKey(const PVConfiguration& configuration, const std::string& kuid,
                                   const std::string& suffix);
};

}  // namespace keyvant
