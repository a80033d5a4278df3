/*
 * Filters recognised objects by the chosen types and posts the rest to the delegate's queue.
 * Settings are copied under the mutex and used after it is released, so a later change does not
 * affect a delivery already queued.
 */
#include "platform/camera/MetadataOutput.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/DispatchQueue.h"

namespace platform::camera {

void MetadataOutput::setMetadataObjectsDelegate(std::weak_ptr<MetadataOutputObjectsDelegate> delegate,
                                                std::shared_ptr<DispatchQueue> queue) {
  std::lock_guard lock(mutex_);
  delegate_ = std::move(delegate);
  queue_ = std::move(queue);
}

void MetadataOutput::setMetadataObjectTypes(std::vector<MetadataObjectType> types) {
  std::lock_guard lock(mutex_);
  types_ = std::move(types);
}

void MetadataOutput::captureOutput(const std::vector<std::shared_ptr<const MetadataObject>>& objects) {
  std::vector<std::shared_ptr<const MetadataObject>> wanted;
  std::weak_ptr<MetadataOutputObjectsDelegate> delegate;
  std::shared_ptr<DispatchQueue> queue;
  {
    std::lock_guard lock(mutex_);
    std::copy_if(objects.begin(), objects.end(), std::back_inserter(wanted), [&](const auto& object) {
      // Null entries are dropped here, so the delegate never receives one.
      return object && std::find(types_.begin(), types_.end(), object->type()) != types_.end();
    });
    delegate = delegate_;
    queue = queue_;
  }
  if (wanted.empty() || !queue) return;
  // The block owns the output because the delegate is handed a reference to it. The delegate stays
  // weak until the block runs: one destroyed by then is skipped.
  queue->async([self = shared_from_this(), delegate = std::move(delegate), wanted = std::move(wanted)] {
    if (const auto receiver = delegate.lock()) receiver->metadataOutput(*self, wanted);
  });
}

}  // namespace platform::camera
