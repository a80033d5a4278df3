#include "platform/net/internal/TransferEngine.h"

#include <pthread.h>

#include <algorithm>
#include <new>
#include <utility>

#include "platform/foundation/BackgroundThreads.h"
#include "platform/net/URLError.h"

namespace platform::net {
namespace {

// The worker sleeps at most this long when nothing is due; new work wakes it at once.
constexpr auto kLongestSleep = std::chrono::seconds(60);
// Beyond this a server sees queued requests rather than yet more connections from us.
constexpr long kMaximumConnectionsPerHost = 6;

CURLM* makeMulti() {
  // Once per process, before any transfer; the engine is a function-local static, so this runs once.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURLM* multi = curl_multi_init();
  if (multi == nullptr) throw std::bad_alloc();
  curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, kMaximumConnectionsPerHost);
  return multi;
}

}  // namespace

TransferEngine& TransferEngine::shared() {
  static TransferEngine engine;
  return engine;
}

TransferEngine::TransferEngine() : multi_(makeMulti()) {
  BackgroundThreads::addOwner("network transfers", [this](auto deadline) { return stopWorker(deadline); });
}

TransferEngine::~TransferEngine() {
  std::thread worker;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    worker.swap(worker_);
  }
  curl_multi_wakeup(multi_);
  if (worker.joinable()) worker.join();
  curl_multi_cleanup(multi_);
  curl_global_cleanup();
}

void TransferEngine::startWorker() {
  if (stopping_ || worker_.joinable()) return;
  worker_ = std::thread([this] {
    ::pthread_setname_np(::pthread_self(), "transfers");
    run();
  });
}

bool TransferEngine::stopWorker(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  if (!worker_.joinable()) return true;
  stopRequested_ = true;
  curl_multi_wakeup(multi_);
  const bool ended = workerEnds_.wait_until(lock, deadline, [this] { return workerEnded_; });
  stopRequested_ = false;
  if (!ended) return false;
  workerEnded_ = false;
  std::thread worker;
  worker.swap(worker_);
  // Work handed over while the worker was ending waits for the next one.
  if (!incoming_.empty() || !cancelled_.empty()) startWorker();
  lock.unlock();
  worker.join();
  return true;
}

Transfer::Id TransferEngine::add(TransferRequest request,
                                 std::shared_ptr<const NetworkRouting::Snapshot> routing,
                                 std::shared_ptr<TaskEvents> events) {
  Transfer::Id id;
  {
    std::lock_guard lock(mutex_);
    id = nextId_++;
    incoming_.push_back(
        std::make_unique<Transfer>(id, std::move(request), std::move(routing), std::move(events)));
    startWorker();
  }
  curl_multi_wakeup(multi_);
  return id;
}

void TransferEngine::cancel(Transfer::Id id) {
  {
    std::lock_guard lock(mutex_);
    cancelled_.push_back(id);
  }
  curl_multi_wakeup(multi_);
}

void TransferEngine::run() {
  while (true) {
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::vector<Transfer::Id> cancelled;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      if (stopRequested_ && incoming_.empty() && cancelled_.empty() && active_.empty()) {
        workerEnded_ = true;
        workerEnds_.notify_all();
        return;
      }
      incoming.swap(incoming_);
      cancelled.swap(cancelled_);
    }
    for (auto& transfer : incoming) begin(std::move(transfer));
    for (auto id : cancelled) detach(id);

    int running = 0;
    curl_multi_perform(multi_, &running);
    collectFinished();
    expireIdle();
    curl_multi_poll(multi_, nullptr, 0, pollTimeoutMilliseconds(), nullptr);
  }
  // Shutting down with the process: nobody is left to report to.
  while (!active_.empty()) detach(active_.begin()->first);
}

void TransferEngine::begin(std::unique_ptr<Transfer> transfer) {
  if (auto error = transfer->configure()) {
    transfer->fail(*error);
    return;
  }
  if (const auto added = curl_multi_add_handle(multi_, transfer->handle()); added != CURLM_OK) {
    transfer->fail(URLError::make(URLError::unknown, curl_multi_strerror(added)));
    return;
  }
  const auto id = transfer->id();
  active_.emplace(id, std::move(transfer));
}

std::unique_ptr<Transfer> TransferEngine::detach(Transfer::Id id) {
  const auto found = active_.find(id);
  if (found == active_.end()) return nullptr;
  auto transfer = std::move(found->second);
  active_.erase(found);
  curl_multi_remove_handle(multi_, transfer->handle());
  return transfer;
}

void TransferEngine::collectFinished() {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    // The message is gone once its handle leaves the multi handle: take what it says first.
    const CURLcode result = message->data.result;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    if (auto finished = detach(transfer->id())) finished->finish(result);
  }
}

void TransferEngine::expireIdle() {
  const auto now = std::chrono::steady_clock::now();
  std::vector<Transfer::Id> expired;
  for (const auto& [id, transfer] : active_) {
    if (transfer->idleDeadline() <= now) expired.push_back(id);
  }
  for (auto id : expired) detach(id)->fail(URLError::make(URLError::timedOut));
}

int TransferEngine::pollTimeoutMilliseconds() const {
  const auto now = std::chrono::steady_clock::now();
  auto wakeAt = now + kLongestSleep;
  for (const auto& [id, transfer] : active_) wakeAt = std::min(wakeAt, transfer->idleDeadline());
  // Rounded up, so the worker never wakes just before a deadline and spins until it passes.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
      std::max(wakeAt - now, std::chrono::steady_clock::duration::zero()));
  return static_cast<int>(wait.count());
}

}  // namespace platform::net
