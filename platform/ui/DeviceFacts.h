#pragma once

#include <string>

#include "platform/ui/Size.h"
#include "platform/ui/TraitCollection.h"

namespace platform::ui {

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
  // The home indicator's strip at the bottom of the screen.
  double bottomSafeAreaInset = 34;
  // The status bar's strip at the top of the screen.
  double statusBarHeight = 47;

  bool operator==(const DeviceFacts&) const = default;
};

}  // namespace platform::ui
