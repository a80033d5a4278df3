#pragma once

#include <string>

namespace searchclient {

// The user agent of every search request: app name and version, system version and device model.
// Each text is worked out once, on first use, and kept for the process.
class UserAgentHelper {
 public:
  // The main bundle's "CFBundleName", or empty.
  static std::string appName();
  // The main bundle's "CFBundleShortVersionString", or empty.
  static std::string appVersion();
  // "<name>/<version>(iOS <system version>;<model>)".
  static std::string userAgent();
  // Forgets the kept texts, for tests that change the main bundle.
  static void reset();
};

}  // namespace searchclient
