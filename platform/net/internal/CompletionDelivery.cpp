/*
 * Gathers the pieces of a body in memory until the task ends, then calls the completion once. A
 * failure drops what was gathered and passes only the error.
 */
#include "platform/net/internal/CompletionDelivery.h"

#include <utility>

namespace platform::net {

CompletionDelivery::CompletionDelivery(URLSession::DataCompletion completion)
    : completion_(std::move(completion)) {}

std::optional<Error> CompletionDelivery::keep(const Data& data) {
  body_.insert(body_.end(), data.begin(), data.end());
  return std::nullopt;
}

void CompletionDelivery::deliverCompletion(URLSessionTask&, std::optional<HTTPURLResponse> response,
                                           std::optional<Error> error) {
  // Moved into a local, the callback and what it captured are released on return.
  auto completion = std::move(completion_);
  if (!completion) return;
  if (error) {
    completion(std::nullopt, std::nullopt, std::move(error));
  } else {
    // An empty body is still a body: present and empty, never absent.
    completion(std::move(body_), std::move(response), std::nullopt);
  }
}

}  // namespace platform::net
