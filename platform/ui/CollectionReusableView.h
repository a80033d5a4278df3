#pragma once

#include "platform/ui/Cell.h"

namespace platform::ui {

// A view a collection view reuses: an item, or a supplementary view such as a section header.
class CollectionReusableView : public Cell {
 public:
  using Cell::Cell;
};

}  // namespace platform::ui
