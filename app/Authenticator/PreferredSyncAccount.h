#pragma once

#include <memory>
#include <optional>
#include <string>

namespace keyvant {

class PVUser;

// The user default that holds the preferred sync account's KUID: the sync settings, the chooser,
// the code list and the sync all read this one key.
inline constexpr const char* k_PreferredSyncAccountKUID = "PreferredSyncAccountKUID";

// The user defaults that name the preferred sync account and say whether sync is on, as the sync
// settings and the account chooser read and repair them. Main queue only.
class PreferredSyncAccount {
 public:
  static constexpr const char* kAuthSyncEnable = "AuthSyncEnable";
  // When the codes were last synchronised with the preferred account's backup.
  static constexpr const char* kLastSyncedTime = "LastSyncedTime";

  static std::optional<std::string> storedKuid();
  // The stored account when it is still signed in.
  static std::shared_ptr<PVUser> signedInAccount();
  // Makes the current account the preferred one, or clears the choice when nobody is signed in.
  static std::shared_ptr<PVUser> storeCurrentAccount();
  // A new preferred account starts with sync off: its server store is not set up yet.
  static void choose(const std::string& kuid);
};

}  // namespace keyvant
