/*
 * Creates and drives a URL protocol by posting both start and stop to one queue, where the blocks
 * share protocol_ and stopped_.
 */
#include "platform/net/internal/ProtocolTaskLoader.h"

#include <utility>

#include "platform/foundation/DispatchQueue.h"
#include "platform/net/internal/TaskEvents.h"

namespace platform::net {

ProtocolTaskLoader::ProtocolTaskLoader(URLProtocol::Registration registration, URLRequest request,
                                       std::shared_ptr<DispatchQueue> queue)
    : registration_(std::move(registration)), request_(std::move(request)), queue_(std::move(queue)) {}

void ProtocolTaskLoader::start(std::shared_ptr<TaskEvents> events) {
  // The block holds a shared pointer to the loader, keeping it alive until it has run.
  queue_->async([self = shared_from_this(), events = std::move(events)]() mutable {
    // If the stop block ran first, no protocol is created at all.
    if (self->stopped_) return;
    self->protocol_ = self->registration_.make(self->request_, std::move(events));
    self->protocol_->startLoading();
  });
}

void ProtocolTaskLoader::stop() {
  queue_->async([self = shared_from_this()] {
    self->stopped_ = true;
    if (self->protocol_) self->protocol_->stopLoading();
  });
}

}  // namespace platform::net
