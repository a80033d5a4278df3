/*
 * Remembers one backup as a small dictionary in the user defaults and compares it whole, so
 * another account or another passphrase time counts as another backup. A new record replaces the
 * one before.
 */
#include "app/Authenticator/LastSyncedBackup.h"

#include "app/Authenticator/SyncAccount.h"
#include "platform/foundation/UserDefaults.h"

namespace keyvant {
namespace {

constexpr const char* kKuid = "kuid";
constexpr const char* kPassphraseTime = "passphraseTime";

platform::PropertyValue::Dictionary describing(const SyncAccount& account) {
  platform::PropertyValue::Dictionary backup;
  backup[kKuid] = platform::PropertyValue(account.kuid);
  // Left out when unknown: two descriptions of one account that both lack the time are equal.
  if (account.passphraseTime) backup[kPassphraseTime] = platform::PropertyValue(*account.passphraseTime);
  return backup;
}

}  // namespace

bool LastSyncedBackup::is(const SyncAccount& account) {
  return platform::UserDefaults::standard().dictionaryForKey(kKey) == describing(account);
}

void LastSyncedBackup::record(const SyncAccount& account) {
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(platform::PropertyValue(describing(account)), kKey);
  defaults.synchronize();
}

void LastSyncedBackup::forgetIfOf(const SyncAccount& account) {
  auto& defaults = platform::UserDefaults::standard();
  const auto backup = defaults.dictionaryForKey(kKey);
  if (!backup) return;
  const auto kuid = backup->find(kKuid);
  // Compares the account only, so a backup recorded under an earlier passphrase time is forgotten
  // too.
  if (kuid == backup->end() || kuid->second != platform::PropertyValue(account.kuid)) return;
  defaults.removeObject(kKey);
  defaults.synchronize();
}

}  // namespace keyvant
