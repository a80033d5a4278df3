#include "search_ui/Utils/LabelExtensions.h"

#include "platform/ui/SystemVersion.h"

namespace searchkit {

namespace ui = platform::ui;

void customFontScaleFactor(ui::Label& label, const ui::Font& font) {
  constexpr int kSelfScalingSystem = 10;
  label.setTranslatesAutoresizingMaskIntoConstraints(false);
  label.setFont(font);
  if (ui::SystemVersion::isAtLeast(kSelfScalingSystem)) label.setAdjustsFontForContentSizeCategory(true);
}

}  // namespace searchkit
