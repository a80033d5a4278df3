#pragma once

#include "KAnalytics/Theme/KAThemeAnswer.h"
#include "KAnalytics/Theme/KAThemeObject.h"
#include "platform/ui/Color.h"
#include "platform/ui/TextAttributes.h"

namespace kanalytics {

// The host's look shared by the SDK's alerts (consent and update). An entry answering nothing
// (std::nullopt) is not answered.
class KACustomAlertTheme : public KAThemeObject {
 public:
  virtual KAThemeAnswer<platform::ui::Color> viewBGColor() const { return std::nullopt; }
  // The main button's background and the secondary buttons' titles.
  virtual KAThemeAnswer<platform::ui::Color> primaryColor() const { return std::nullopt; }
  // The main button's title and the secondary buttons' backgrounds.
  virtual KAThemeAnswer<platform::ui::Color> secondaryColor() const { return std::nullopt; }
  virtual KAThemeAnswer<platform::ui::TextAttributes> titleTextAttributes() const { return std::nullopt; }
  virtual KAThemeAnswer<platform::ui::TextAttributes> descriptionTextAttributes() const { return std::nullopt; }
  // 0 leaves the layout's radius.
  virtual std::optional<double> buttonCornerRadius() const { return std::nullopt; }
};

}  // namespace kanalytics
