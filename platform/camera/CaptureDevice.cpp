/*
 * Answers camera questions from the current device profile, whatever media type is asked about,
 * and hands the result of a permission request to a global queue instead of calling back inside
 * the request.
 */
#include "platform/camera/CaptureDevice.h"

#include <utility>

#include "platform/device/DeviceProfile.h"
#include "platform/foundation/DispatchQueue.h"

namespace platform::camera {

AuthorizationStatus CaptureDevice::authorizationStatus(MediaType) {
  return device::DeviceProfile::current().camera.status;
}

void CaptureDevice::requestAccess(MediaType, AccessCompletion completion) {
  const bool granted = device::DeviceProfile::requestPermission(&device::DeviceSettings::camera) ==
                       AuthorizationStatus::authorized;
  // This check follows the request, so the permission is asked for even when nobody waits for the
  // answer.
  if (!completion) return;
  DispatchQueue::global()->async([completion = std::move(completion), granted] { completion(granted); });
}

std::shared_ptr<CaptureDevice> CaptureDevice::defaultDevice(MediaType mediaType) {
  if (!device::DeviceProfile::current().hasCamera) return nullptr;
  return std::make_shared<CaptureDevice>(mediaType);
}

}  // namespace platform::camera
