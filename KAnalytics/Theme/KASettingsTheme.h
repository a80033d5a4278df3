#pragma once

#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/TextAttributes.h"

namespace kanalytics {

// The host's look for the SDK's privacy settings screen; every member optional, as in KATheme.
class KASettingsTheme {
 public:
  virtual ~KASettingsTheme() = default;

  virtual std::optional<platform::ui::Color> viewBGColor() const { return std::nullopt; }
  virtual std::optional<platform::ui::Color> cellBGColor() const { return std::nullopt; }
  virtual std::optional<platform::ui::Color> separatorColor() const { return std::nullopt; }
  virtual std::optional<platform::ui::Color> footerTextColor() const { return std::nullopt; }
  virtual std::optional<platform::ui::Color> switchOnTintColor() const { return std::nullopt; }
  virtual std::optional<platform::ui::Color> switchOffTintColor() const { return std::nullopt; }
};

}  // namespace kanalytics
