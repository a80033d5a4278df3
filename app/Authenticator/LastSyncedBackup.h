#pragma once

namespace keyvant {

struct SyncAccount;

// The backup the phone's unmarked entries were last synced with: the account whose store holds it,
// and the server's time of that account's passphrase then. An entry unchanged since that sync that
// the same backup no longer holds was removed by another phone; against another backup (another
// account, a passphrase set anew, a list deleted and made again) the phone knows nothing of the
// kind. Kept with the preferred sync account's settings. Main queue.
class LastSyncedBackup {
 public:
  static constexpr const char* kKey = "LastSyncedBackup";

  // Whether the account's backup, as the account is now, is the one the phone last synced with.
  static bool is(const SyncAccount& account);
  static void record(const SyncAccount& account);
  // The account's backup went: the next list it holds is another one.
  static void forgetIfOf(const SyncAccount& account);
};

}  // namespace keyvant
