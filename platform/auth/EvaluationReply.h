#pragma once

#include <functional>
#include <optional>

#include "platform/device/DeviceSettings.h"
#include "platform/foundation/Error.h"

namespace platform::auth {

// The answer to an evaluation: success, or the error that says why not. The platform gives it on
// a queue of its own, never on the caller's thread.
class EvaluationReply {
 public:
  using Reply = std::function<void(bool success, std::optional<Error> error)>;

  static void deliver(Reply reply, Error error);
  static void deliver(Reply reply, device::OwnerCheckAnswer answer);
};

}  // namespace platform::auth
