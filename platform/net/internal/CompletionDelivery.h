#pragma once

#include "platform/net/URLSession.h"
#include "platform/net/internal/TaskDelivery.h"

namespace platform::net {

// Collects the body and hands it over once, with the response, in one completion.
class CompletionDelivery final : public TaskDelivery {
 public:
  explicit CompletionDelivery(URLSession::DataCompletion completion);

  std::optional<Error> keep(const Data& data) override;
  void deliverCompletion(URLSessionTask& task, std::optional<HTTPURLResponse> response,
                         std::optional<Error> error) override;

 private:
  URLSession::DataCompletion completion_;
  Data body_;
};

}  // namespace platform::net
