#pragma once

#include <memory>

namespace platform::ui {
class ViewController;
}

namespace keyvant {

// Told by the primary device selection that it deleted the primary device.
class DeletePrimaryDelegate {
 public:
  virtual ~DeletePrimaryDelegate() = default;
  virtual void didDeletePrimary(const std::shared_ptr<platform::ui::ViewController>& vc) = 0;
};

}  // namespace keyvant
