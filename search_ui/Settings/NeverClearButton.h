#pragma once

#include <optional>

#include "platform/ui/Button.h"

namespace searchkit {

// A badge that keeps its colour when a highlighted or dragged row clears its subviews' colours:
// a colour of alpha 0 is refused, the colour before stays.
class NeverClearButton : public platform::ui::Button {
 public:
  using Button::Button;

  void setBackgroundColor(std::optional<platform::ui::Color> color) override;
};

}  // namespace searchkit
