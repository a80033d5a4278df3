#pragma once

#include "KAnalytics/Theme/KAThemeAnswer.h"
#include "KAnalytics/Theme/KAThemeObject.h"
#include "platform/ui/Color.h"
#include "platform/ui/TextAttributes.h"

namespace kanalytics {

// The host's look for the navigation bars of the SDK's screens. An entry answering nothing
// (std::nullopt) is not answered.
class KATheme : public KAThemeObject {
 public:
  virtual KAThemeAnswer<platform::ui::Color> tintColor() const { return std::nullopt; }
  virtual KAThemeAnswer<platform::ui::Color> barTintColor() const { return std::nullopt; }
  virtual std::optional<bool> translucent() const { return std::nullopt; }
  virtual KAThemeAnswer<platform::ui::TextAttributes> titleTextAttributes() const { return std::nullopt; }
  virtual KAThemeAnswer<platform::ui::TextAttributes> barButtontitleTextAttributes() const {
    return std::nullopt;
  }
};

}  // namespace kanalytics
