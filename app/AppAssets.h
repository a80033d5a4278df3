#pragma once

namespace keyvant {

// The app's asset catalogue: its named colours (light and dark), the Nunito Sans fonts it ships
// and its images, registered with the toolkit at start-up (and by tests that need them).
class AppAssets {
 public:
  static void registerAll();
};

}  // namespace keyvant
