#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/camera/MetadataObject.h"
#include "platform/camera/MetadataOutputObjectsDelegate.h"

namespace platform {
class DispatchQueue;
}

namespace platform::camera {

// The output of a capture session that reports recognised codes of the chosen types to its
// delegate, held weakly, on the delegate's queue. Safe from any thread.
class MetadataOutput : public std::enable_shared_from_this<MetadataOutput> {
 public:
  void setMetadataObjectsDelegate(std::weak_ptr<MetadataOutputObjectsDelegate> delegate,
                                  std::shared_ptr<DispatchQueue> queue);
  // Nothing is reported until types are chosen.
  void setMetadataObjectTypes(std::vector<MetadataObjectType> types);

  // Called by the running session with what the camera recognised: the objects of the chosen
  // types go to the delegate, in the order given.
  void captureOutput(const std::vector<std::shared_ptr<const MetadataObject>>& objects);

 private:
  mutable std::mutex mutex_;
  std::weak_ptr<MetadataOutputObjectsDelegate> delegate_;
  std::shared_ptr<DispatchQueue> queue_;
  std::vector<MetadataObjectType> types_;
};

}  // namespace platform::camera
