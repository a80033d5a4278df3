#pragma once

namespace keyvant {

// What the app and its frameworks keep in the process besides the phone's stores.
class AppProcessState {
 public:
  // Lets all of it go, as a deleted app leaves nothing behind.
  static void forget();
};

}  // namespace keyvant
