#pragma once

#include <optional>

namespace platform::ui {

// The version of the system the app runs on.
class SystemVersion {
 public:
  // Whether the system's major version is `major` or later; a version that does not start with a
  // number counts as older.
  static bool isAtLeast(int major);
  // The whole version read as one decimal number ("11.4" is 11.4); none when it does not start
  // with a number.
  static std::optional<double> number();
};

}  // namespace platform::ui
