#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/PVNetworkManager.h"
#include "platform/foundation/Error.h"

namespace keyvant {

class AuthenticatorEntryKey;
class PVAuthenticatorSecret;
class SecretSync;

// The authenticator entries of the device, their codes and their sync with the preferred sync
// account's store on the accounts server. Every store operation reads the shared keychain item
// afresh and writes it whole, on the calling thread; a change of the stored list is one step that
// no other writer, of this process or another, comes between, so none loses another's entries.
class AuthenticatorDataHandler {
 public:
  using Secret = std::shared_ptr<PVAuthenticatorSecret>;
  using Secrets = std::vector<Secret>;
  // The server's reply, passed on unread, or the failure.
  using ReplyCompletion =
      std::function<void(std::optional<nlohmann::json> response, std::optional<platform::Error> error)>;
  using CheckCompletion = std::function<void(bool accepted, std::optional<platform::Error> error)>;
  // The server's reply to a change of the backup, for the account it went for.
  using BackupCompletion = PVNetworkManager::AccountCompletion;

  AuthenticatorDataHandler();
  ~AuthenticatorDataHandler();

  static std::shared_ptr<AuthenticatorDataHandler> shared();

  // A new entry marked changed; nothing is stored.
  Secret createAuthenticatorObject(const std::string& issuer, const std::string& secret,
                                   const std::string& customName, std::int64_t timePeriod,
                                   const std::string& algorithm, std::int64_t digits) const;
  // The first entry whose secret matches, letter case ignored: deleted and marker entries too.
  Secret getAuthObjectWithSecret(const std::string& secret) const;
  // Marks the first entry with exactly this secret deleted and drops the others; a list that
  // cannot be read is left as it is.
  void deleteAuthObjectWithSecret(const std::string& secret) const;
  // The first shown entry with this key; none when it is gone.
  Secret getAuthObject(const AuthenticatorEntryKey& entry) const;
  // Marks the first shown entry with this key deleted; entries of its secret under other names
  // stay. A list that cannot be read is left as it is.
  void deleteAuthObject(const AuthenticatorEntryKey& entry) const;
  // Gives the first shown entry with this key these names, marked changed and moved to the end. Its
  // old names stay behind marked deleted, so that the next sync takes them off the server rather
  // than bring them back. Names that another shown entry of the same secret and codes has already
  // leave that entry as the one row. False only when the change could not be written; an entry
  // that is gone has nothing to change.
  bool renameAuthObject(const AuthenticatorEntryKey& entry, const std::string& issuer,
                        const std::string& label) const;
  // Appends to the whole stored list. False when nothing was written: a stored list that cannot
  // be read is never overwritten here, and a failed keychain write is reported.
  bool addAuthSecret(const Secret& secret) const;
  // Replaces the stored list, also one that cannot be read; false when it was not written.
  bool saveAuthCodesInKeychain(const Secrets& secretObjects) const;
  // The entries to show: none marked deleted, no marker. Absent when nothing readable is stored.
  std::optional<Secrets> getAllAuthSecrets() const;
  // The stored entries without those marked deleted; the marker stays. For the merge of a sync.
  std::optional<Secrets> getKeychainSecrets() const;

  // The current code of the first shown entry with this issuer and label (letter case ignored),
  // made with the entry's own period, digits and algorithm.
  std::optional<std::string> getTOTPCode(const std::string& issuer, const std::string& label) const;
  // The current SHA-1, 6-digit, 30-second code of a Base32 secret.
  std::optional<std::string> getTOTPCode(const std::string& forSecret) const;

  // Every completion below comes once, on the main queue. A call that cannot be sent (no sync
  // account, no record of it, no device record to sign with) ends with an error of the app's own.

  // Fetch, merge and upload; on success the merged list is kept and "LastSyncedTime" set. May be
  // called from any thread; syncs run one at a time.
  void syncAuthenticatorCodesWithServer(ReplyCompletion completion);
  // Whether the typed passphrase opens the server's list; an account without a list accepts any,
  // and an accepted passphrase starts a sync under that passphrase, stored on the account's record
  // or not. An acceptance is answered once that sync has ended, with its error; a refusal has no
  // error. A list that could not be fetched (nothing sent, no answer, a failed answer) is neither:
  // false with that failure.
  void verifyPassphrase(const std::string& passphrase, CheckCompletion completion);
  // A sync of the preferred sync account, `kuid`, whose server list was written under
  // `oldPassphrase`: read with it, the merged list goes up under `newPassphrase`. A list the old
  // passphrase does not open is left as it is, with the error "Invalid passphrase".
  void changeBackupPassphrase(const std::string& kuid, const std::string& oldPassphrase,
                              const std::string& newPassphrase, ReplyCompletion completion);
  // The backup of `kuid`, written under `oldPassphrase`, goes up under `newPassphrase` as it is,
  // and the phone's list stays as it is: the account's codes need not be the phone's. No list, or
  // one under the new passphrase already, has nothing to move; one neither opens is left as it is,
  // with the error "Invalid passphrase".
  void moveBackup(const std::string& kuid, const std::string& oldPassphrase, const std::string& newPassphrase,
                  ReplyCompletion completion);
  // A backup synced by an earlier version says nothing of each code's rules: while sync is on and
  // the preferred sync account holds a passphrase, the first call syncs once so that the backup
  // says them; once a backup said them, nothing.
  void bringBackupToCurrentForm();
  // Merges the server's list, read with this passphrase, into the stored one without uploading.
  void verifyOldPassphraseAndSaveAuthCodes(const std::string& passphrase, CheckCompletion completion);
  // The change the backup's switch and removal run under: of the preferred sync account, else of
  // the current account.
  static ChangesUnderWay::Key backupChange();
  // Switch the server's sync flag of the preferred sync account, else of the current account,
  // which then becomes the preferred one; under `change`, which must be the backup's change of
  // that account. The reply comes with the account it went for.
  void enableTPSync(ChangesUnderWay::Change& change, BackupCompletion completion);
  void disableTPSync(ChangesUnderWay::Change& change, BackupCompletion completion);
  // Removes the server's list of the preferred sync account, else of the current account; the
  // device's list stays.
  void deleteAllTPSecrets(ChangesUnderWay::Change& change, BackupCompletion completion);

 private:
  void setTPSync(ChangesUnderWay::Change& change, bool enabled, BackupCompletion completion);
  void startMove(const std::string& kuid, const std::string& oldPassphrase, const std::string& newPassphrase,
                 bool backupOnly, ReplyCompletion completion);

  std::unique_ptr<SecretSync> sync_;
};

}  // namespace keyvant
