#include "platform/net/internal/NetworkTaskLoader.h"

#include <utility>

#include "platform/net/NetworkRouting.h"
#include "platform/net/internal/TransferEngine.h"

namespace platform::net {

NetworkTaskLoader::NetworkTaskLoader(URLRequest request, std::chrono::milliseconds resourceTimeout,
                                     bool verifiesServerTrust)
    : request_{std::move(request), resourceTimeout, verifiesServerTrust} {}

void NetworkTaskLoader::start(std::shared_ptr<TaskEvents> events) {
  // Routing is taken now: a change made while the task runs applies to later tasks.
  transfer_ = TransferEngine::shared().add(request_, NetworkRouting::shared().snapshot(), std::move(events));
}

void NetworkTaskLoader::stop() {
  if (transfer_) TransferEngine::shared().cancel(*transfer_);
}

}  // namespace platform::net
