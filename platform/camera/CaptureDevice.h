#pragma once

#include <functional>
#include <memory>

#include "platform/camera/MediaType.h"
#include "platform/device/DeviceSettings.h"

namespace platform::camera {

using AuthorizationStatus = device::PermissionStatus;

// The device's camera, and the user's permission to use it, as the device profile has them.
class CaptureDevice {
 public:
  using AccessCompletion = std::function<void(bool granted)>;

  static AuthorizationStatus authorizationStatus(MediaType mediaType);
  // Asks the user only while the permission is undetermined; otherwise answers at once with what
  // was decided. The answer comes on a background queue.
  static void requestAccess(MediaType mediaType, AccessCompletion completion);
  // Absent on a device without a camera.
  static std::shared_ptr<CaptureDevice> defaultDevice(MediaType mediaType);

  MediaType mediaType() const { return mediaType_; }

  explicit CaptureDevice(MediaType mediaType) : mediaType_(mediaType) {}

 private:
  MediaType mediaType_;
};

}  // namespace platform::camera
