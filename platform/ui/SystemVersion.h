#pragma once

namespace platform::ui {

// The version of the system the app runs on.
class SystemVersion {
 public:
  // Whether the system's major version is `major` or later; a version that does not start with a
  // number counts as older.
  static bool isAtLeast(int major);
};

}  // namespace platform::ui
