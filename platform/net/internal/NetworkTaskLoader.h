#pragma once

#include <cstdint>
#include <optional>

#include "platform/net/internal/TaskLoader.h"
#include "platform/net/internal/TransferRequest.h"

namespace platform::net {

// Loads a task over the network on the shared transfer engine.
class NetworkTaskLoader final : public TaskLoader {
 public:
  NetworkTaskLoader(URLRequest request, std::chrono::milliseconds resourceTimeout, bool verifiesServerTrust);

  void start(std::shared_ptr<TaskEvents> events) override;
  void stop() override;

 private:
  const TransferRequest request_;
  // Set by start; the task calls start and stop under its lock, one after the other.
  std::optional<std::uint64_t> transfer_;
};

}  // namespace platform::net
