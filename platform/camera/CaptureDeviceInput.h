#pragma once

#include <memory>
#include <optional>

#include "platform/camera/CaptureDevice.h"
#include "platform/foundation/Error.h"

namespace platform::camera {

// A device as the source of a capture session.
class CaptureDeviceInput {
 public:
  static constexpr const char* kErrorDomain = "platform.camera.CaptureDeviceInput";
  static constexpr int kNoDevice = 1;
  static constexpr int kNotAuthorized = 2;

  // Absent, with the reason in `error`, without a device or when the user denied (or a policy
  // restricts) the camera.
  static std::shared_ptr<CaptureDeviceInput> make(std::shared_ptr<CaptureDevice> device,
                                                  std::optional<Error>* error = nullptr);

  const std::shared_ptr<CaptureDevice>& device() const { return device_; }

  explicit CaptureDeviceInput(std::shared_ptr<CaptureDevice> device) : device_(std::move(device)) {}

 private:
  std::shared_ptr<CaptureDevice> device_;
};

}  // namespace platform::camera
