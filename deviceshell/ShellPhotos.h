#pragma once

namespace deviceshell {

// The few photos the phone's library holds when the shell starts, so that a feedback form has
// something to attach.
class ShellPhotos {
 public:
  // Fills the library with its sample photos and lets the app read it; `nowSeconds` is the
  // phone's time, the photos being taken a day apart before it.
  static void seed(double nowSeconds);
  static void clear();
};

}  // namespace deviceshell
