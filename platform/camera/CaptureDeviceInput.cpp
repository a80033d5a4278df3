/*
 * Builds an input only from a present device whose camera permission is neither denied nor
 * restricted.
 */
#include "platform/camera/CaptureDeviceInput.h"

#include <utility>

namespace platform::camera {

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::make(std::shared_ptr<CaptureDevice> device,
                                                             std::optional<Error>* error) {
  std::optional<Error> refusal;
  // The device is checked first because the next branch dereferences it. An undetermined
  // permission is no refusal, so an input can exist before the user has answered.
  if (!device) {
    refusal = Error::withDescription(kErrorDomain, kNoDevice, "No capture device.");
  } else if (const auto status = CaptureDevice::authorizationStatus(device->mediaType());
             status == AuthorizationStatus::denied || status == AuthorizationStatus::restricted) {
    refusal = Error::withDescription(kErrorDomain, kNotAuthorized, "Cannot use camera.");
  }
  // Written on success too, which clears an error left by an earlier call.
  if (error) *error = refusal;
  if (refusal) return nullptr;
  return std::make_shared<CaptureDeviceInput>(std::move(device));
}

}  // namespace platform::camera
