#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/Rect.h"

namespace platform::ui {

// Where the layout puts one item, in content coordinates.
struct CollectionViewLayoutAttributes {
  IndexPath indexPath;
  Rect frame;
};

}  // namespace platform::ui
