#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "app/Authenticator/SyncAccount.h"
#include "app/Authenticator/TPSecretList.h"
#include "app/PVNetworkManager.h"

namespace keyvant {

// The sync of the device's secret list with an account's store on the server: fetch, merge,
// upload, and on success keep the merged list. Each sync carries the account it was asked for, as
// it was then: every answer is that account's, and one that comes after the account left the phone
// is dropped (SyncAccount::stillSignedIn). Syncs run one at a time: one asked for while another
// runs starts when that one has completed, and each gets its own answer.
class SecretSync {
 public:
  using Completion = PVNetworkManager::CompletionBlock;
  // Set once a backup went up that says each entry's code rules, as every upload of this version
  // does; a phone updated from a version before them has none.
  static constexpr const char* kBackupHoldsCodeRules = "BackupHoldsCodeRules";

  struct Request {
    // Reads and encrypts with `account.passPhrase`, whether or not the account's record holds it
    // yet (a passphrase the account's server list has just accepted).
    SyncAccount account;
    // The passphrase the server's list was written under, when it is not the account's: read with
    // it, the list goes up under the account's own (a passphrase changed while a backup exists).
    std::optional<std::string> fetchedUnder;
    Completion completion;
    // With `fetchedUnder`: only the backup moves, as it is, and the phone's list stays as it is (the
    // backup of an account the phone's codes do not sync with).
    bool backupOnly = false;
  };

  // May be called from any thread; the completion comes once, on the main queue.
  void start(Request request);

 private:
  static void run(Request request);
  // Merges the fetched reply (none for the empty-list answer) and uploads; on the main queue.
  static void postCodestoServer(const std::optional<nlohmann::json>& response, Request request);
  // Uploads the fetched list as it is, under the request's passphrase.
  static void moveBackupOnly(const std::optional<nlohmann::json>& response, const TPSecretList::Fetched& fetched,
                             Request request);
  void runThenNext(Request request);
  void finished();

  std::mutex mutex_;
  bool running_ = false;
  std::deque<Request> waiting_;
};

}  // namespace keyvant
