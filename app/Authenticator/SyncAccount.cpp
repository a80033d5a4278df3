/*
 * Picks the account for the secret sync and copies what its requests need out of the user's
 * record. `resolve` settles on a KUID, stored or fallback, and `of` turns it into a snapshot.
 * Later changes to the record don't reach that snapshot, so `stillSignedIn` looks the user up
 * again.
 */
#include "app/Authenticator/SyncAccount.h"

#include "app/AccountsClientSupport.h"
#include "app/Authenticator/PreferredSyncAccount.h"
#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVUtil.h"
#include "platform/foundation/UserDefaults.h"

namespace keyvant {
namespace {


std::optional<std::string> fallbackKuid(SyncAccount::Fallback fallback) {
  if (fallback == SyncAccount::Fallback::None) return std::nullopt;
  const auto current = PVUserHandler::shared()->getCurrentUser();
  if (!current) return std::nullopt;
  if (fallback == SyncAccount::Fallback::CurrentAccountStored) {
    auto& defaults = platform::UserDefaults::standard();
    // Runs only when no preference is stored, so it replaces no earlier choice. It comes before
    // `of` checks the account, so the preference stays even if `resolve` then returns an error.
    defaults.set(current->kuid, k_PreferredSyncAccountKUID);
    defaults.synchronize();
  }
  return current->kuid;
}

}  // namespace

std::variant<SyncAccount, platform::Error> SyncAccount::resolve(Fallback fallback) {
  auto kuid = platform::UserDefaults::standard().stringForKey(k_PreferredSyncAccountKUID);
  // A stored KUID whose account is signed out still counts as chosen: `of` returns an error
  // instead of trying the current account.
  if (!kuid) kuid = fallbackKuid(fallback);
  if (!kuid) return AccountsClientSupport::error("No account is chosen for the secret sync");
  return of(*kuid);
}

std::variant<SyncAccount, platform::Error> SyncAccount::of(const std::string& kuid) {
  const auto user = PVUserHandler::shared()->getUser(kuid);
  if (!user) return AccountsClientSupport::error("The secret sync account is not signed in");
  if (!user->device) return AccountsClientSupport::noDevice();
  // An account signed in before servers were kept on the record belongs to the configuration's.
  auto baseURL = user->baseURL.value_or(PVUtil::shared()->appConfig().accountsBaseURL());
  return SyncAccount{kuid, std::move(baseURL), user->device->deviceToken, user->passPhrase, user->newPassphraseTime};
}

bool SyncAccount::stillSignedIn() const {
  // A record that is gone gives false.
  const auto user = PVUserHandler::shared()->getUser(kuid);
  return user && user->encryptedDeviceToken() == deviceToken;
}

}  // namespace keyvant
