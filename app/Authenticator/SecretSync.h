#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "app/PVNetworkManager.h"

namespace keyvant {

// The sync of the device's secret list with the preferred sync account's store on the server:
// fetch, merge, upload, and on success keep the merged list. Syncs run one at a time: one asked
// for while another runs starts when that one has completed, and each gets its own answer.
class SecretSync {
 public:
  using Completion = PVNetworkManager::CompletionBlock;
  // Set once a backup went up that says each entry's code rules, as every upload of this version
  // does; a phone updated from a version before them has none.
  static constexpr const char* kBackupHoldsCodeRules = "BackupHoldsCodeRules";
  // A passphrase the account's server list has just accepted.
  struct CheckedPassphrase {
    std::string kuid;
    std::string passphrase;
  };

  // May be called from any thread; the completion comes once, on the main queue. A sync started
  // with a checked passphrase reads and encrypts with it when the sync account is the one it was
  // checked for, whether or not that account's record holds it yet.
  // `fetchedUnder`, when given, is the passphrase the server's list was written under: read with
  // it, the list goes up under the sync's own passphrase (a passphrase changed while a backup exists).
  void start(Completion completion, std::optional<CheckedPassphrase> checked = std::nullopt,
             std::optional<std::string> fetchedUnder = std::nullopt);

  // Merges the fetched reply (none for the empty-list answer) and uploads; on the main queue.
  static void postCodestoServer(const std::optional<nlohmann::json>& response,
                                const std::optional<CheckedPassphrase>& checked,
                                const std::optional<std::string>& fetchedUnder, Completion completion);

 private:
  struct Request {
    Completion completion;
    std::optional<CheckedPassphrase> checked;
    std::optional<std::string> fetchedUnder;
  };

  static void run(Request request);
  void runThenNext(Request request);
  void finished();

  std::mutex mutex_;
  bool running_ = false;
  std::deque<Request> waiting_;
};

}  // namespace keyvant
