#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

class DispatchQueue;

// Watches an open file for being deleted or renamed from outside, as a file-system event source
// does: each time it happens, `handler` is queued on `queue`. A deletion counts as soon as the
// file has no name left, even while it is still open. Nothing is queued after `cancel` returns,
// and a handler already queued then is skipped.
class FileWatch {
 public:
  // Absent when the descriptor cannot be watched.
  static std::unique_ptr<FileWatch> watch(int descriptor, std::shared_ptr<DispatchQueue> queue,
                                          std::function<void()> handler);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // From any thread, also from the handler.
  void cancel();

 private:
  FileWatch(int descriptor, int notifier, int wakeUp, std::shared_ptr<DispatchQueue> queue,
            std::function<void()> handler);
  void run();
  bool wasDeletedOrRenamed(const char* events, long length) const;

  const int descriptor_;
  const int notifier_;
  const int wakeUp_;
  const std::shared_ptr<DispatchQueue> queue_;
  const std::function<void()> handler_;
  const std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
  std::mutex cancelMutex_;
  std::thread thread_;
};

}  // namespace platform
