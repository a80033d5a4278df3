#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "deviceshell/InstalledApp.h"

namespace deviceshell {

// Starts an app the way the phone's system does.
class AppLauncher {
 public:
  // Removes the downloads an ended run left, gives the application the delegate and the remote-notification
  // registrar, makes the window with its first screen and hands it to the delegate, then calls
  // did-finish-launching with `launchOptions` (what the app was opened from, empty when from its icon) and
  // makes the app active. Answers the window, which the system keeps.
  static std::shared_ptr<platform::ui::Window> launch(const InstalledApp& app,
                                                      const nlohmann::json& launchOptions);
};

}  // namespace deviceshell
