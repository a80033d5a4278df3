#pragma once

#include <memory>

#include "platform/ui/IndexPath.h"

namespace platform::ui {

class CollectionView;
class CollectionViewCell;

class CollectionViewDataSource {
 public:
  virtual ~CollectionViewDataSource() = default;

  virtual int numberOfSections(CollectionView&) { return 1; }
  virtual int numberOfItems(CollectionView&, int section) = 0;
  virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView&, const IndexPath& indexPath) = 0;
  // Items move in an interactive movement only where the data source lets them.
  virtual bool canMoveItem(CollectionView&, const IndexPath&) { return false; }
  // An interactive movement ended with the item at `source` dropped at `destination`.
  virtual void moveItem(CollectionView&, const IndexPath& /*source*/, const IndexPath& /*destination*/) {}
};

}  // namespace platform::ui
