#pragma once

#include <vector>

#include "platform/ui/ShortcutItem.h"

namespace deviceshell {

// The quick actions the app's icon offers, as the home screen shows them: those the app's
// Info.plist declares, then those the running app set for itself.
class IconQuickActions {
 public:
  static constexpr const char* kInfoKey = "UIApplicationShortcutItems";
  static constexpr const char* kTypeKey = "UIApplicationShortcutItemType";
  static constexpr const char* kTitleKey = "UIApplicationShortcutItemTitle";
  static constexpr const char* kIconFileKey = "UIApplicationShortcutItemIconFile";

  static std::vector<platform::ui::ShortcutItem> offered();
};

}  // namespace deviceshell
