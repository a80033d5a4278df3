#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {
class ApplicationDelegate;
class Window;
}  // namespace platform::ui

namespace deviceshell {

// What the system knows of the app it launches.
struct InstalledApp {
  std::shared_ptr<platform::ui::ApplicationDelegate> delegate;
  // The storyboard whose initial scene is the window's first screen; without one the window
  // starts with an empty screen.
  std::optional<std::string> mainStoryboard;
  // Hands the delegate the window the system made for it, before launch.
  std::function<void(const std::shared_ptr<platform::ui::Window>&)> setWindow;
  // The app as a new process starts it (after a reinstall or a relaunch), once the old one let go
  // of everything it held in the process; without it the app cannot be reinstalled or relaunched.
  std::function<InstalledApp()> reinstall = {};
};

}  // namespace deviceshell
