/*
 * Builds an app's opening URL from its redirect scheme and tells whether two entries are one app.
 */
#include "app/LauncherSchemes.h"

#include "app/MultiUserUtil/PVApps.h"

namespace keyvant {

std::optional<platform::URL> LauncherSchemes::openingURL(const PVApps& app) {
  return platform::URL::make(app.redirectScheme + "://");
}

bool LauncherSchemes::isSameApp(const PVApps& one, const PVApps& other) {
  const auto oneName = one.app_name.value_or("");
  const auto otherName = other.app_name.value_or("");
  // A name on one side only means different apps; the schemes decide when both names are empty.
  if (!oneName.empty() || !otherName.empty()) return oneName == otherName;
  return one.redirectScheme == other.redirectScheme;
}

}  // namespace keyvant
