#pragma once

#include "platform/ui/Point.h"

namespace searchkit {

// Hears a tap on the chosen-value area of a list title header.
class FilterSelectionDelegate {
 public:
  virtual ~FilterSelectionDelegate() = default;
  virtual void TitleHeaderTapped(int section, platform::ui::Point offset) = 0;
};

}  // namespace searchkit
