#pragma once

#include <string>

#include "platform/ui/Font.h"

namespace keyvant {

// The app's asset catalogue: its named colours (light and dark), the Nunito Sans fonts it ships
// and its images, registered with the toolkit at start-up (and by tests that need them).
class AppAssets {
 public:
  static void registerAll();
  // One of the app's fonts, or the system font of that size when it is missing.
  static platform::ui::Font font(const std::string& name, double size);
};

}  // namespace keyvant
