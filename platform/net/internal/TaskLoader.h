#pragma once

#include <memory>

namespace platform::net {

class TaskEvents;

// Fetches what a task asks for: from the network or from a URL protocol.
class TaskLoader {
 public:
  virtual ~TaskLoader() = default;

  // Begins loading. Reports through `events` only, and never before returning, so that the task
  // may call it with its lock held.
  virtual void start(std::shared_ptr<TaskEvents> events) = 0;
  // Stops loading after start; reports nothing more. Never calls back before returning.
  virtual void stop() = 0;
};

}  // namespace platform::net
