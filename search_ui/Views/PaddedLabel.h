#pragma once

#include "platform/ui/Label.h"

namespace searchkit {

// A label that draws its text inside fixed insets, always in the theme's large subtitle font.
class PaddedLabel : public platform::ui::Label {
 public:
  using Label::Label;

  double topInset = 3;
  double bottomInset = 3;
  double leftInset = 8;
  double rightInset = 8;

  void drawText(platform::ui::Rect rect) override;
  // The plain label's size grown by the insets.
  platform::ui::Size intrinsicContentSize() const override;
};

}  // namespace searchkit
