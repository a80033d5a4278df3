#pragma once

namespace searchkit {

// What the callout loader tells the callout screens, on the default centre with the loader as the
// sender.
struct CalloutNotificationNames {
  // An answer has been applied to the loader.
  static constexpr const char* reloadCalloutVC = "reloadCalloutVC";
  // The request failed, could not be made, or brought nothing usable.
  static constexpr const char* unknownError = "unknownError";
  // Observed from any sender; nothing in the kit posts it.
  static constexpr const char* noInterNetError = "noInterNetError";
};

}  // namespace searchkit
