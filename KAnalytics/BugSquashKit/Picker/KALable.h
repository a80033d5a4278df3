#pragma once

#include "platform/ui/Label.h"

namespace kanalytics {

// A label whose text keeps 10 points from its left and top edge and 10 from its bottom.
class KALable : public platform::ui::Label {
 public:
  using Label::Label;

  void drawText(platform::ui::Rect rect) override;
};

}  // namespace kanalytics
