#pragma once

#include <memory>
#include <vector>

#include "platform/camera/MetadataObject.h"

namespace platform::camera {

class MetadataOutput;

// Receives what a metadata output recognised, on the queue given with the delegate.
class MetadataOutputObjectsDelegate {
 public:
  virtual ~MetadataOutputObjectsDelegate() = default;

  virtual void metadataOutput(MetadataOutput& output,
                              const std::vector<std::shared_ptr<const MetadataObject>>& metadataObjects) = 0;
};

}  // namespace platform::camera
