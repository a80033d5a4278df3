#pragma once

#include <cstdint>
#include <optional>

#include "platform/ui/Font.h"

namespace kanalytics {

// The host's style for the consent text; the consent flow reads only removeNewLine.
struct KAAlertStyle {
  // The description's lines joined with a single blank.
  bool removeNewLine = false;
  std::optional<platform::ui::Font> titleFont;
  std::optional<platform::ui::Font> descriptionFont;
  std::optional<platform::ui::Font> optionFont;
  double lineSpacing = 0;
  std::int64_t alignment = 0;
};

}  // namespace kanalytics
