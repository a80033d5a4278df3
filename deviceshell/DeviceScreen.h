#pragma once

#include <string>

namespace deviceshell {

class ExpandedNotification;

// What the phone's screen shows, as indented text: the app's key window (or the home screen while
// the app is in the background), then what the system shows over it: the sign-in sheet, an
// expanded notification and the device-owner check. Main thread only.
class DeviceScreen {
 public:
  // `notification` may be absent when the shell runs no notification extension.
  explicit DeviceScreen(const ExpandedNotification* notification) : notification_(notification) {}

  std::string render() const;

 private:
  static std::string renderApp();
  static std::string renderSignInSheet();
  static std::string renderOwnerCheck();

  const ExpandedNotification* notification_;
};

}  // namespace deviceshell
