/*
 * Answers token requests as the device profile dictates. The work moves to the global queue, where
 * the completion is called once, with either a token or an error.
 */
#include "platform/devicecheck/DeviceCheck.h"

#include <utility>

#include "platform/crypto/SecureRandom.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/DispatchQueue.h"

namespace platform::devicecheck {
namespace {

Error failure(int code, std::string description) {
  return Error::withDescription(DeviceCheck::kErrorDomain, code, std::move(description));
}

}  // namespace

DeviceCheck& DeviceCheck::current() {
  static DeviceCheck device;
  return device;
}

bool DeviceCheck::isSupported() const { return device::DeviceProfile::current().deviceCheckSupported; }

void DeviceCheck::generateToken(TokenCompletion completion) const {
  // With nobody to receive the answer, no work is queued.
  if (!completion) return;
  DispatchQueue::global()->async([completion = std::move(completion)] {
    // Read when the task runs, so a profile change made after the request still counts; the single
    // copy keeps both checks below on the same settings.
    const auto settings = device::DeviceProfile::current();
    if (!settings.deviceCheckSupported) {
      completion(std::nullopt, failure(kFeatureUnsupported, "Device check is not supported on this device."));
      return;
    }
    // A failure set in the profile and a failure of the random generator end in the same error.
    auto token = settings.deviceCheckFails ? std::nullopt : crypto::secureRandomBytes(kTokenLength);
    if (!token) {
      completion(std::nullopt, failure(kUnknownSystemFailure, "The device check token could not be made."));
      return;
    }
    completion(std::move(token), std::nullopt);
  });
}

}  // namespace platform::devicecheck
