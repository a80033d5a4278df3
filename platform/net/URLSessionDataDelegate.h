#pragma once

#include <optional>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/net/HTTPURLResponse.h"

namespace platform::net {

class URLSessionTask;

// Receives a task's loading as it happens, on the session's delegate queue and in order: the
// response, each piece of data as it arrives, then the end. Used by tasks made without a completion.
class URLSessionDataDelegate {
 public:
  virtual ~URLSessionDataDelegate() = default;

  virtual void didReceiveResponse(URLSessionTask& /*task*/, const HTTPURLResponse& /*response*/) {}
  virtual void didReceiveData(URLSessionTask& /*task*/, const Data& /*data*/) {}
  // Absent error: the task finished; an HTTP error status still finishes without one.
  virtual void didCompleteWithError(URLSessionTask& /*task*/, const std::optional<Error>& /*error*/) {}
};

}  // namespace platform::net
