#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace platform {

enum class QualityOfService { userInteractive, userInitiated, standard, utility, background };

// A queue of work: the main queue (the main run loop), the global concurrent queue (a pool of
// threads) or a serial queue with a thread of its own.
class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
 public:
  using Task = std::function<void()>;

  virtual ~DispatchQueue() = default;

  static std::shared_ptr<DispatchQueue> main();
  // The quality of service is a label only: every global queue shares one pool.
  static std::shared_ptr<DispatchQueue> global(QualityOfService qos = QualityOfService::standard);
  static std::shared_ptr<DispatchQueue> makeSerial(std::string label);

  // Never runs `task` inline, even when called on this queue.
  virtual void async(Task task) = 0;
  // Runs `task` on this queue after `delay` on the current clock.
  void asyncAfter(std::chrono::milliseconds delay, Task task);
  // Runs `task` and waits for it; inline when already on this queue (no deadlock) and, as for
  // any concurrent queue, on the caller's thread for a global queue.
  virtual void sync(const Task& task) = 0;
  virtual bool isCurrent() const = 0;

  const std::string& label() const { return label_; }

  static bool isMainThread();

 protected:
  explicit DispatchQueue(std::string label) : label_(std::move(label)) {}

 private:
  std::string label_;
};

}  // namespace platform
