/*
 * Forwards task events to a session delegate, and does nothing when there is none.
 */
#include "platform/net/internal/DelegateDelivery.h"

#include <utility>

namespace platform::net {

DelegateDelivery::DelegateDelivery(std::shared_ptr<URLSessionDataDelegate> delegate)
    : delegate_(std::move(delegate)) {}

void DelegateDelivery::deliverResponse(URLSessionTask& task, const HTTPURLResponse& response) {
  if (delegate_) delegate_->didReceiveResponse(task, response);
}

void DelegateDelivery::deliverData(URLSessionTask& task, const Data& data) {
  if (delegate_) delegate_->didReceiveData(task, data);
}

void DelegateDelivery::deliverCompletion(URLSessionTask& task, std::optional<HTTPURLResponse>,
                                         std::optional<Error> error) {
  // Moving the pointer out leaves delegate_ null, so the delegate is released when this returns
  // and later deliveries do nothing. The response is ignored here because deliverResponse carries
  // it.
  auto delegate = std::move(delegate_);
  if (delegate) delegate->didCompleteWithError(task, error);
}

}  // namespace platform::net
