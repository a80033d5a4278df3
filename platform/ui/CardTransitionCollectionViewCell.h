#pragma once

#include "platform/ui/CollectionViewCell.h"

namespace platform::ui {

// The base of cells that open their detail with a card transition; the transition itself is
// drawn by the toolkit and has no state here.
class CardTransitionCollectionViewCell : public CollectionViewCell {
 public:
  using CollectionViewCell::CollectionViewCell;
};

}  // namespace platform::ui
