#pragma once

#include <string>

#include "platform/ui/Application.h"

namespace searchkittest {

// The device reports this system version from now on.
inline void setSystemVersion(const std::string& version) {
  auto device = platform::ui::Application::shared().device();
  device.systemVersion = version;
  platform::ui::Application::shared().setDevice(device);
}

}  // namespace searchkittest
