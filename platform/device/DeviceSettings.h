#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::device {

enum class BiometryKind { none, touchID, faceID };

// How the owner answers the system's authentication prompt.
enum class OwnerCheckAnswer { allow, deny, cancel, systemCancel };

enum class PermissionStatus { notDetermined, restricted, denied, authorized };

enum class BatteryState { unknown, unplugged, charging, full };
// The numbering is the platform's: 0 unknown, then 1 to 6.
enum class DeviceOrientation { unknown, portrait, portraitUpsideDown, landscapeLeft, landscapeRight, faceUp, faceDown };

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

  PermissionSetting speechRecognition;
  PermissionSetting microphone;
  // Whether the current locale has a speech recogniser, and whether it can recognise now.
  bool hasSpeechRecognizer = true;
  bool speechRecognitionAvailable = true;

  bool deviceCheckSupported = true;
  bool deviceCheckFails = false;

  // The battery as the hardware reads it (0 to 1); apps see it only while they monitor it.
  double batteryLevel = 0.8;
  BatteryState batteryState = BatteryState::unplugged;
  DeviceOrientation orientation = DeviceOrientation::portrait;
  std::uint64_t physicalMemory = std::uint64_t{4} << 30;
  // The subscriber's cellular provider, none without a SIM card.
  std::optional<std::string> carrierName;
  // The current radio access technology, such as "CTRadioAccessTechnologyLTE"; none without one.
  std::optional<std::string> radioAccessTechnology;
};

}  // namespace platform::device
