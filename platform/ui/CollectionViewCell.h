#pragma once

#include "platform/ui/Cell.h"

namespace platform::ui {

// An item of a collection view.
class CollectionViewCell : public Cell {
 public:
  using Cell::Cell;
};

}  // namespace platform::ui
