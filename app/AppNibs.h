#pragma once

namespace keyvant {

// The app's interface files, registered with the toolkit at start-up (and by tests that show them).
class AppNibs {
 public:
  static void registerAll();
};

}  // namespace keyvant
