// The sync operations of AuthenticatorDataHandler.
#include <nlohmann/json.hpp>

#include "app/AccountsClientSupport.h"
#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/Authenticator/AuthenticatorSecretsItem.h"
#include "app/Authenticator/LastSyncedBackup.h"
#include "app/Authenticator/PreferredSyncAccount.h"
#include "app/Authenticator/SecretSync.h"
#include "app/Authenticator/SecretSyncMerge.h"
#include "app/Authenticator/SyncAccount.h"
#include "app/Authenticator/TPSecretClient.h"
#include "app/Authenticator/TPSecretList.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"

namespace keyvant {
namespace {

// Resolves the account and sends, or ends the call on the main queue with the reason it could not.
template <typename Completion, typename Send>
void withAccount(SyncAccount::Fallback fallback, Completion completion, Send send) {
  // Resolves before anything is sent, so `send` runs at once, inside this call, and only with an
  // account. The reference it gets ends with the call: a reply that comes later needs a copy of
  // its own.
  auto account = SyncAccount::resolve(fallback);
  if (auto* error = std::get_if<platform::Error>(&account)) {
    return AccountsClientSupport::failOnMain(std::move(completion), std::move(*error));
  }
  send(std::get<SyncAccount>(account), std::move(completion));
}

// The same for a change of the backup, whose completion hears of the account it went for.
template <typename Send>
void withAccount(SyncAccount::Fallback fallback, AuthenticatorDataHandler::BackupCompletion completion, Send send) {
  // This overload is the more specialised template, so the compiler picks it whenever the
  // completion is a BackupCompletion, though the general one would match as well.
  auto account = SyncAccount::resolve(fallback);
  if (auto* error = std::get_if<platform::Error>(&account)) {
    return AccountsClientSupport::failOnMain(std::move(completion), std::move(*error), std::string());
  }
  send(std::get<SyncAccount>(account), std::move(completion));
}

}  // namespace

// Hands over the account as resolved, with no old passphrase: the empty second value sets a plain
// sync apart from the moves that startMove begins.
void AuthenticatorDataHandler::syncAuthenticatorCodesWithServer(ReplyCompletion completion) {
  withAccount(SyncAccount::Fallback::None, std::move(completion),
              [this](const SyncAccount& account, ReplyCompletion completion) {
                sync_->start({account, std::nullopt, std::move(completion)});
              });
}

void AuthenticatorDataHandler::changeBackupPassphrase(const std::string& kuid, const std::string& oldPassphrase,
                                                      const std::string& newPassphrase,
                                                      ReplyCompletion completion) {
  startMove(kuid, oldPassphrase, newPassphrase, false, std::move(completion));
}

void AuthenticatorDataHandler::moveBackup(const std::string& kuid, const std::string& oldPassphrase,
                                          const std::string& newPassphrase, ReplyCompletion completion) {
  startMove(kuid, oldPassphrase, newPassphrase, true, std::move(completion));
}

// Starts a sync under the new passphrase for the account the caller names by its kuid, not one
// found through SyncAccount::resolve. The old passphrase travels beside the account, which carries
// the new one.
void AuthenticatorDataHandler::startMove(const std::string& kuid, const std::string& oldPassphrase,
                                         const std::string& newPassphrase, bool backupOnly,
                                         ReplyCompletion completion) {
  auto account = SyncAccount::of(kuid);
  if (auto* error = std::get_if<platform::Error>(&account)) {
    return AccountsClientSupport::failOnMain(std::move(completion), std::move(*error));
  }
  auto& moving = std::get<SyncAccount>(account);
  // `moving` refers into the local `account`, so the new passphrase is set on that value alone
  // before it is moved into the sync. Nothing is stored here.
  moving.passPhrase = newPassphrase;
  sync_->start({std::move(moving), oldPassphrase, std::move(completion), backupOnly});
}

// Runs one ordinary sync while the backup flag is unset and syncing is on. It does not set the
// flag itself, so as long as the flag stays unset a later call tries again. No completion is
// taken: a failure of the sync goes to the log alone.
void AuthenticatorDataHandler::bringBackupToCurrentForm() {
  const auto& defaults = platform::UserDefaults::standard();
  if (defaults.boolForKey(SecretSync::kBackupHoldsCodeRules) ||
      !defaults.boolForKey(PreferredSyncAccount::kAuthSyncEnable)) {
    return;
  }
  const auto account = SyncAccount::resolve(SyncAccount::Fallback::None);
  const auto* found = std::get_if<SyncAccount>(&account);
  if (!found || !found->passPhrase) return;
  sync_->start({*found, std::nullopt, [](std::optional<nlohmann::json>, std::optional<platform::Error> error) {
                  if (error) platform::Console::log("The backup stays in its earlier form: " + error->description());
                }});
}

// Tests the passphrase by fetching the account's list and opening it, then syncs with it. The
// completion gets false without an error for a wrong passphrase, false with an error when the list
// could not be fetched, and true once the passphrase held, along with the sync's own error if that
// failed.
void AuthenticatorDataHandler::verifyPassphrase(const std::string& passphrase, CheckCompletion completion) {
  withAccount(SyncAccount::Fallback::None, std::move(completion),
              [this, passphrase](const SyncAccount& account, CheckCompletion completion) {
                auto checked = account;
                checked.passPhrase = passphrase;
                TPSecretClient::fetch(account, [this, checked = std::move(checked), completion = std::move(completion)](
                                                   const auto& reply, const auto& error, const auto&) {
                  // An account with no list has nothing to test against, so any passphrase is
                  // accepted there and the sync below goes ahead with it.
                  const bool noList = TPSecretClient::isNoListAnswer(error);
                  // A list that could not be read says nothing of the passphrase.
                  if (error && !noList) return completion(false, error);
                  if (!noList && !TPSecretList::passphraseOpens(reply, *checked.passPhrase))
                    return completion(false, std::nullopt);
                  // The list the typed passphrase opens may be another than the one the phone last
                  // synced with: its first sync removes nothing it lacks.
                  LastSyncedBackup::forgetIfOf(checked);
                  // The screen keeps the passphrase on the account's record only once it hears of
                  // the acceptance: the sync is handed it, or would find none to encrypt with. The
                  // answer waits for the sync, whose failure the person must hear of.
                  platform::DispatchQueue::global()->async([this, checked, completion] {
                    // The first value stays true even if the sync fails: the passphrase did pass
                    // the check, and the error tells of the sync alone.
                    sync_->start({checked, std::nullopt, [completion](auto, auto syncError) {
                                    completion(true, std::move(syncError));
                                  }});
                  });
                });
              });
}

// Checks the passphrase against the backup and, when it opens the list, merges the fetched entries
// with the device's. It starts no sync, unlike verifyPassphrase.
void AuthenticatorDataHandler::verifyOldPassphraseAndSaveAuthCodes(const std::string& passphrase,
                                                                   CheckCompletion completion) {
  withAccount(SyncAccount::Fallback::CurrentAccountStored, std::move(completion),
              [passphrase](const SyncAccount& account, CheckCompletion completion) {
                TPSecretClient::fetch(account, [passphrase, completion = std::move(completion)](
                                                   const auto& reply, const auto& error, const auto&) {
                  // No list means nothing to open or merge. This test comes before the general
                  // error test, which would otherwise turn the answer into a failure.
                  if (TPSecretClient::isNoListAnswer(error)) return completion(true, std::nullopt);
                  if (error) return completion(false, error);
                  const auto fetched =
                      TPSecretList::decrypt(reply, passphrase, TPSecretList::UndecryptableElement::Refuse);
                  if (!fetched) return completion(false, std::nullopt);
                  if (fetched->cut) {
                    const auto bound = std::to_string(TPSecretList::kMaximumEntries);
                    platform::Console::log("The secret list holds more than " + bound +
                                           " secrets: only the first " + bound + " are taken");
                  }
                  // The device's list is read here, after the reply, so an entry added while the
                  // fetch ran still takes part in the merge.
                  AuthenticatorSecretsItem::modify([&](AuthenticatorSecretsItem::Contents stored) {
                    return std::optional(
                        SecretSyncMerge::withDeviceEntries(fetched->entries, stored.records));
                  });
                  completion(true, std::nullopt);
                });
              });
}

// The key of a change to the backup: the preferred sync account's when one is stored, else the
// current user's.
ChangesUnderWay::Key AuthenticatorDataHandler::backupChange() {
  const auto preferred = platform::UserDefaults::standard().stringForKey(k_PreferredSyncAccountKUID);
  return ChangesUnderWay::syncedCodes(preferred.value_or(ChangesUnderWay::currentKuid()));
}

void AuthenticatorDataHandler::enableTPSync(ChangesUnderWay::Change& change, BackupCompletion completion) {
  setTPSync(change, true, std::move(completion));
}

void AuthenticatorDataHandler::disableTPSync(ChangesUnderWay::Change& change, BackupCompletion completion) {
  setTPSync(change, false, std::move(completion));
}

// Both switches end here. `change` is captured by reference, which holds because withAccount calls
// the lambda before it returns.
void AuthenticatorDataHandler::setTPSync(ChangesUnderWay::Change& change, bool enabled,
                                         BackupCompletion completion) {
  withAccount(SyncAccount::Fallback::CurrentAccountStored, std::move(completion),
              [&change, enabled](const SyncAccount& account, BackupCompletion completion) {
                TPSecretClient::setSyncEnabled(change, account, enabled, std::move(completion));
              });
}

void AuthenticatorDataHandler::deleteAllTPSecrets(ChangesUnderWay::Change& change, BackupCompletion completion) {
  withAccount(SyncAccount::Fallback::CurrentAccount, std::move(completion),
              [&change](const SyncAccount& account, BackupCompletion completion) {
                // Copies the account into the callback, as the resolved one is gone by the time a
                // later reply arrives.
                TPSecretClient::deleteAll(change, account, [account, completion = std::move(completion)](
                                                               auto reply, auto error, const std::string& kuid) {
                  // Done before the completion, so that a sync started from there no longer finds
                  // the deleted backup recorded as the last one. After an error the record stays.
                  if (!error) LastSyncedBackup::forgetIfOf(account);
                  completion(std::move(reply), std::move(error), kuid);
                });
              });
}

}  // namespace keyvant
