#pragma once

#include <memory>

#include "platform/net/URLProtocol.h"
#include "platform/net/internal/TaskLoader.h"

namespace platform {
class DispatchQueue;
}

namespace platform::net {

// Loads a task through the URL protocol that claimed its request, on the session's protocol queue.
class ProtocolTaskLoader final : public TaskLoader, public std::enable_shared_from_this<ProtocolTaskLoader> {
 public:
  ProtocolTaskLoader(URLProtocol::Registration registration, URLRequest request,
                     std::shared_ptr<DispatchQueue> queue);

  void start(std::shared_ptr<TaskEvents> events) override;
  void stop() override;

 private:
  const URLProtocol::Registration registration_;
  const URLRequest request_;
  const std::shared_ptr<DispatchQueue> queue_;
  // Touched on queue_ only.
  std::shared_ptr<URLProtocol> protocol_;
  bool stopped_ = false;
};

}  // namespace platform::net
