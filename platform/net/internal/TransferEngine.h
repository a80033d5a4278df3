#pragma once

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/NetworkRouting.h"
#include "platform/net/internal/Transfer.h"
#include "platform/net/internal/TransferRequest.h"

namespace platform::net {

class TaskEvents;

// Every network transfer of the process, driven by one worker thread over one multi handle. Other
// threads hand work over and wake the worker; it sleeps in the transport's poll otherwise. The
// worker starts with the first transfer, and again with the first after it was stopped (see
// platform::BackgroundThreads).
class TransferEngine {
 public:
  static TransferEngine& shared();

  ~TransferEngine();
  TransferEngine(const TransferEngine&) = delete;
  TransferEngine& operator=(const TransferEngine&) = delete;

  Transfer::Id add(TransferRequest request, std::shared_ptr<const NetworkRouting::Snapshot> routing,
                   std::shared_ptr<TaskEvents> events);
  // Drops the transfer without reporting anything more; unknown or ended transfers are ignored.
  void cancel(Transfer::Id id);

 private:
  TransferEngine();

  // Called with the mutex held.
  void startWorker();
  // Ends the worker once no transfer is under way, waiting until `deadline`; false when one still
  // is then.
  bool stopWorker(std::chrono::steady_clock::time_point deadline);
  void run();
  void begin(std::unique_ptr<Transfer> transfer);
  // Takes a transfer out of the multi handle and the active set; empty when it is not active.
  std::unique_ptr<Transfer> detach(Transfer::Id id);
  void collectFinished();
  void expireIdle();
  int pollTimeoutMilliseconds() const;

  CURLM* const multi_;

  std::mutex mutex_;
  std::vector<std::unique_ptr<Transfer>> incoming_;
  std::vector<Transfer::Id> cancelled_;
  Transfer::Id nextId_ = 1;
  // The engine is going: the worker ends at once.
  bool stopping_ = false;
  // The worker ends once it holds no transfer; it says so in workerEnded_.
  bool stopRequested_ = false;
  bool workerEnded_ = false;
  std::condition_variable workerEnds_;
  std::thread worker_;

  // Worker thread only.
  std::map<Transfer::Id, std::unique_ptr<Transfer>> active_;
};

}  // namespace platform::net
