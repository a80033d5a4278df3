#pragma once

#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/TextAttributes.h"

namespace kanalytics {

// The host's look for the navigation bars of the SDK's screens. Every member is optional: an
// absent answer means the host does not answer it and the SDK keeps its own default.
class KATheme {
 public:
  virtual ~KATheme() = default;

  virtual std::optional<platform::ui::Color> tintColor() const { return std::nullopt; }
  virtual std::optional<platform::ui::Color> barTintColor() const { return std::nullopt; }
  virtual std::optional<bool> translucent() const { return std::nullopt; }
  virtual std::optional<platform::ui::TextAttributes> titleTextAttributes() const { return std::nullopt; }
};

}  // namespace kanalytics
