#pragma once

#include <curl/curl.h>

#include <chrono>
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
// threads hand work over and wake the worker; it sleeps in the transport's poll otherwise.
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
  bool stopping_ = false;

  // Worker thread only.
  std::map<Transfer::Id, std::unique_ptr<Transfer>> active_;

  std::thread worker_;
};

}  // namespace platform::net
