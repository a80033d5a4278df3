#pragma once

#include <map>
#include <optional>
#include <string>

namespace platform::ui {

// A quick action on the app's icon.
struct ShortcutItem {
  std::string type;
  std::string localizedTitle;
  std::optional<std::string> localizedSubtitle;
  std::optional<std::string> iconName;
  std::map<std::string, std::string> userInfo;

  bool operator==(const ShortcutItem&) const = default;
};

}  // namespace platform::ui
