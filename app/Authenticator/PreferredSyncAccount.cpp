/*
 * Reads and writes the user defaults behind the preferred account, looking the stored KUID up
 * among the users PVUserHandler holds.
 */
#include "app/Authenticator/PreferredSyncAccount.h"

#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "platform/foundation/UserDefaults.h"

namespace keyvant {

std::optional<std::string> PreferredSyncAccount::storedKuid() {
  return platform::UserDefaults::standard().stringForKey(k_PreferredSyncAccountKUID);
}

// Null both when no KUID is stored and when the handler has no user for it; storedKuid tells the
// two apart.
std::shared_ptr<PVUser> PreferredSyncAccount::signedInAccount() {
  const auto kuid = storedKuid();
  return kuid ? PVUserHandler::shared()->getUser(*kuid) : nullptr;
}

std::shared_ptr<PVUser> PreferredSyncAccount::storeCurrentAccount() {
  auto& defaults = platform::UserDefaults::standard();
  auto current = PVUserHandler::shared()->getCurrentUser();
  if (current) {
    defaults.set(current->kuid, k_PreferredSyncAccountKUID);
  } else {
    // Removed, so that storedKuid gives none instead of the last account's KUID. The sync switch
    // is left alone here, unlike in choose.
    defaults.removeObject(k_PreferredSyncAccountKUID);
  }
  defaults.synchronize();
  return current;
}

void PreferredSyncAccount::choose(const std::string& kuid) {
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(kuid, k_PreferredSyncAccountKUID);
  defaults.set(false, kAuthSyncEnable);
  defaults.synchronize();
}

}  // namespace keyvant
