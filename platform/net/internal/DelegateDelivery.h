#pragma once

#include <memory>

#include "platform/net/URLSessionDataDelegate.h"
#include "platform/net/internal/TaskDelivery.h"

namespace platform::net {

// Passes the response, each piece of data and the end to the session's delegate as they happen.
class DelegateDelivery final : public TaskDelivery {
 public:
  explicit DelegateDelivery(std::shared_ptr<URLSessionDataDelegate> delegate);

  bool deliversProgress() const override { return true; }
  void deliverResponse(URLSessionTask& task, const HTTPURLResponse& response) override;
  void deliverData(URLSessionTask& task, const Data& data) override;
  void deliverCompletion(URLSessionTask& task, std::optional<HTTPURLResponse> response,
                         std::optional<Error> error) override;

 private:
  std::shared_ptr<URLSessionDataDelegate> delegate_;
};

}  // namespace platform::net
