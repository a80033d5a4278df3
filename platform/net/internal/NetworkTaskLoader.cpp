#include "platform/net/internal/NetworkTaskLoader.h"

#include <utility>

#include "platform/net/NetworkRouting.h"
#include "platform/net/Reachability.h"
#include "platform/net/internal/TransferEngine.h"

namespace platform::net {

NetworkTaskLoader::NetworkTaskLoader(URLRequest request, std::chrono::milliseconds resourceTimeout,
                                     bool verifiesServerTrust)
    : request_{std::move(request), resourceTimeout, verifiesServerTrust} {}

void NetworkTaskLoader::start(std::shared_ptr<TaskEvents> events) {
  // Routing is taken now: a change made while the task runs applies to later tasks.
  auto request = request_;
  // Without a route to the internet, no host answers: the transfer fails as the system's does.
  request.routed = Reachability::reachabilityForInternetConnection()->currentReachabilityStatus() !=
                   Reachability::Status::notReachable;
  transfer_ = TransferEngine::shared().add(std::move(request), NetworkRouting::shared().snapshot(), std::move(events));
}

void NetworkTaskLoader::stop() {
  if (transfer_) TransferEngine::shared().cancel(*transfer_);
}

}  // namespace platform::net
