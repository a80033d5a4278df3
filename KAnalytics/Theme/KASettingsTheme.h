#pragma once

#include <memory>
#include <string>

#include "KAnalytics/Theme/KAThemeAnswer.h"
#include "KAnalytics/Theme/KAThemeObject.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Size.h"

namespace platform::ui {
class Button;
}

namespace kanalytics {

// The host's look for the SDK's privacy settings screen and its rows; its preferred content size
// also sizes the SDK's sheets on a pad. An entry answering nothing (std::nullopt) is not answered.
class KASettingsTheme : public KAThemeObject {
 public:
  using Color = platform::ui::Color;
  using Font = platform::ui::Font;

  virtual KAThemeAnswer<Color> viewBGColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> cellBGColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> cellTextColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> footerTextColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> switchOnTintColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> switchOffTintColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> switchThumbTintColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> switchTintColor() const { return std::nullopt; }
  virtual std::optional<double> switchScale() const { return std::nullopt; }
  virtual KAThemeAnswer<Color> tableViewSeparatorColor() const { return std::nullopt; }
  virtual KAThemeAnswer<Font> cellTextFont() const { return std::nullopt; }
  virtual KAThemeAnswer<Font> footerTextFont() const { return std::nullopt; }
  // Answered with an empty pointer for none.
  virtual std::optional<std::shared_ptr<platform::ui::Button>> backButton() const { return std::nullopt; }
  virtual std::optional<double> lineSpacing() const { return std::nullopt; }
  virtual std::optional<platform::ui::Size> preferredContentSize() const { return std::nullopt; }
  virtual KAThemeAnswer<std::string> fontName() const { return std::nullopt; }
};

}  // namespace kanalytics
