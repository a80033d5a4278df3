#pragma once

#include <optional>
#include <string>

#include "platform/foundation/URL.h"

namespace keyvant {

class PVApps;

// The address that opens one of the maker's apps: its scheme name followed by "://". The
// launcher asks whether the phone can open it, and the drawer opens it.
class LauncherSchemes {
 public:
  // None when the scheme text does not make a valid address.
  static std::optional<platform::URL> openingURL(const PVApps& app);
  // The same app in two lists: by its name, else by its scheme.
  static bool isSameApp(const PVApps& one, const PVApps& other);
};

}  // namespace keyvant
