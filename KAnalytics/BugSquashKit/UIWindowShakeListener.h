#pragma once

namespace kanalytics {

// Turns the device's shake, as the key window hears it, into the "KBS_ShakeEvent" notification
// (no object, no user info) on the default centre.
class UIWindowShakeListener {
 public:
  static constexpr const char* kShakeEventNotification = "KBS_ShakeEvent";

  // Every window passes its motions to the listener from now on; again is harmless.
  static void install();
  static void uninstall();
};

}  // namespace kanalytics
