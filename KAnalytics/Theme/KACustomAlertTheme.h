#pragma once

#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/TextAttributes.h"

namespace kanalytics {

// The host's look for the SDK's own alert dialogs; every member optional, as in KATheme.
class KACustomAlertTheme {
 public:
  virtual ~KACustomAlertTheme() = default;

  virtual std::optional<platform::ui::Color> viewBGColor() const { return std::nullopt; }
  virtual std::optional<platform::ui::Color> primaryColor() const { return std::nullopt; }
  virtual std::optional<platform::ui::Color> secondaryColor() const { return std::nullopt; }
  virtual std::optional<platform::ui::TextAttributes> titleTextAttributes() const { return std::nullopt; }
  virtual std::optional<platform::ui::TextAttributes> descriptionTextAttributes() const { return std::nullopt; }
  virtual std::optional<platform::ui::TextAttributes> buttonTextAttributes() const { return std::nullopt; }
  virtual std::optional<double> buttonCornerRadius() const { return std::nullopt; }
};

}  // namespace kanalytics
