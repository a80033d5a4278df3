#pragma once

#include "platform/ui/Color.h"

namespace searchkit {

// How one field of a result row is drawn.
class FieldUIConfig {
 public:
  FieldUIConfig(platform::ui::Color fontColor, float fontSize)
      : fieldFontColor(std::move(fontColor)), fieldFontSize(fontSize) {}

  platform::ui::Color fieldFontColor;
  float fieldFontSize;
};

}  // namespace searchkit
