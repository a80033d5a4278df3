#pragma once

#include <optional>

namespace platform::device {

enum class BiometryKind { none, touchID, faceID };

// How the owner answers the system's authentication prompt.
enum class OwnerCheckAnswer { allow, deny, cancel, systemCancel };

enum class PermissionStatus { notDetermined, restricted, denied, authorized };

// A permission the user grants once: the status so far, and what the user answers when asked.
struct PermissionSetting {
  PermissionStatus status = PermissionStatus::notDetermined;
  bool userAllows = true;
};

// What the phone is like and how its owner answers; the device services read it at each call.
struct DeviceSettings {
  BiometryKind biometry = BiometryKind::faceID;
  bool biometricsEnrolled = true;
  bool passcodeSet = true;
  bool biometricsLockedOut = false;
  // The device cannot check its owner and gives no reason why.
  bool ownerCheckUnavailableWithoutReason = false;
  // The answer the next evaluation gets; absent keeps the prompt up until someone answers it.
  std::optional<OwnerCheckAnswer> ownerCheckAnswer = OwnerCheckAnswer::allow;

  PermissionSetting notifications;
  // The authorisation request fails outright instead of asking.
  bool notificationRequestFails = false;

  PermissionSetting camera;
  bool hasCamera = true;

  bool deviceCheckSupported = true;
  bool deviceCheckFails = false;
};

}  // namespace platform::device
