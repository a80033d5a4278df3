#pragma once

#include <memory>

#include "platform/ui/Rect.h"

namespace platform::ui {

class BarButtonItem;
class View;

enum class PopoverArrowDirection { up = 1, down = 2, left = 4, right = 8, any = 15 };

// Where a screen shown as a popover (on a pad) points: a bar button item, or a rectangle of a view,
// and the arrow directions it may use.
struct PopoverAnchor {
  std::weak_ptr<BarButtonItem> barButtonItem;
  std::weak_ptr<View> sourceView;
  // A source view made only to be pointed at, which nothing else keeps.
  std::shared_ptr<View> keptSourceView;
  Rect sourceRect;
  PopoverArrowDirection permittedArrowDirections = PopoverArrowDirection::any;
};

}  // namespace platform::ui
