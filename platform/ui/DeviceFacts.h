#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/Size.h"
#include "platform/ui/TraitCollection.h"

namespace platform::ui {

enum class BatteryState { unknown, unplugged, charging, full };
// The numbering is the platform's: 0 unknown, then 1 to 6.
enum class DeviceOrientation { unknown, portrait, portraitUpsideDown, landscapeLeft, landscapeRight, faceUp, faceDown };

// What the device says about itself; tests and the device shell set them.
struct DeviceFacts {
  // The name the owner gave the device.
  std::string name = "Test Phone";
  std::string model = "Phone";
  std::string systemName = "PhoneOS";
  std::string systemVersion = "17.0";
  // The hardware identifier, as the kernel reports it.
  std::string machineIdentifier = "Phone1,1";
  UserInterfaceIdiom idiom = UserInterfaceIdiom::phone;
  Size screenSize{390, 844};
  double screenScale = 3;
  // The battery as the hardware reads it (0 to 1); apps see it only while they monitor it.
  double batteryLevel = 0.8;
  BatteryState batteryState = BatteryState::unplugged;
  DeviceOrientation orientation = DeviceOrientation::portrait;
  std::uint64_t physicalMemory = std::uint64_t{4} << 30;
  // The subscriber's cellular provider, none without a SIM card.
  std::optional<std::string> carrierName;
  // The current radio access technology, such as "CTRadioAccessTechnologyLTE"; none without one.
  std::optional<std::string> radioAccessTechnology;

  bool operator==(const DeviceFacts&) const = default;
};

}  // namespace platform::ui
