#pragma once

#include <optional>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/net/HTTPURLResponse.h"

namespace platform::net {

class URLSessionTask;

// How a kind of task hands its loading to the caller: collected into one completion, written to a
// file, or passed piece by piece to the session's delegate.
class TaskDelivery {
 public:
  virtual ~TaskDelivery() = default;

  // Whether the response and each piece of data are delivered as they arrive.
  virtual bool deliversProgress() const { return false; }
  // On the loading thread, with the task locked: keeps a piece of the body, or says why it cannot.
  virtual std::optional<Error> keep(const Data& /*data*/) { return std::nullopt; }

  // On the delegate queue, in the order the loading happened.
  virtual void deliverResponse(URLSessionTask& /*task*/, const HTTPURLResponse& /*response*/) {}
  virtual void deliverData(URLSessionTask& /*task*/, const Data& /*data*/) {}
  // Called once, last. Lets go of the caller's handlers afterwards, since they often hold the task.
  virtual void deliverCompletion(URLSessionTask& task, std::optional<HTTPURLResponse> response,
                                 std::optional<Error> error) = 0;
};

}  // namespace platform::net
