#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace platform {

// What a notification centre hands its observers.
struct Notification {
  std::string name;
  // The sender, compared by address only; may be null.
  const void* object = nullptr;
  // Shared by every observer of one post; never empty when delivered (JSON null when the poster
  // gave no user info).
  std::shared_ptr<const nlohmann::json> userInfo;
};

}  // namespace platform
