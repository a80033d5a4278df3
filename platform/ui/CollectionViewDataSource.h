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
};

}  // namespace platform::ui
