#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/foundation/Notification.h"
#include "platform/foundation/NotificationToken.h"

namespace platform {

// Broadcasts named notifications to the blocks observing them. A post delivers synchronously on
// the posting thread, in order of registration, without holding any lock while a block runs, so
// blocks may post, observe and invalidate freely. An observation ended before its turn in a
// post is not called; one begun during a post waits for the next post. An observation ended
// from another thread while its block is already running does not wait for the block.
class NotificationCenter {
 public:
  using Block = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();
  // The phone's centre between its processes, the app and its extensions (which the device shell
  // runs in one process): what one posts, every one observing it is told. Posts carry no object.
  static NotificationCenter& phoneWide();

  NotificationCenter();
  ~NotificationCenter();
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // Observes posts of `name` from `object`, or from any sender when `object` is null. An empty
  // block observes nothing.
  [[nodiscard]] NotificationToken addObserver(std::string name, const void* object, Block block);

  // Both return how many observers were called.
  std::size_t post(const std::string& name, const void* object = nullptr);
  std::size_t post(const std::string& name, const void* object, const nlohmann::json& userInfo);

  // Ends every observation, so that one test cannot reach into the next.
  void reset();

 private:
  struct Registry;

  std::size_t deliver(const Notification& notification);

  std::shared_ptr<Registry> registry_;
};

}  // namespace platform
