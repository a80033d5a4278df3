#pragma once

#include <deque>
#include <mutex>

#include "app/PVNetworkManager.h"

namespace keyvant {

// The sync of the device's secret list with the preferred sync account's store on the server:
// fetch, merge, upload, and on success keep the merged list. Syncs run one at a time: one asked
// for while another runs starts when that one has completed, and each gets its own answer.
class SecretSync {
 public:
  using Completion = PVNetworkManager::CompletionBlock;

  // May be called from any thread; the completion comes once, on the main queue.
  void start(Completion completion);

  // Merges the fetched reply (none for the empty-list answer) and uploads; on the main queue.
  static void postCodestoServer(const std::optional<nlohmann::json>& response, Completion completion);

 private:
  static void run(Completion completion);
  void runThenNext(Completion completion);
  void finished();

  std::mutex mutex_;
  bool running_ = false;
  std::deque<Completion> waiting_;
};

}  // namespace keyvant
