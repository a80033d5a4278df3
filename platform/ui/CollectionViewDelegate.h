#pragma once

#include <optional>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/Size.h"

namespace platform::ui {

class CollectionView;
class CollectionViewCell;

class CollectionViewDelegate : public ScrollViewDelegate {
 public:
  virtual void willDisplay(CollectionView&, CollectionViewCell&, const IndexPath&) {}
  virtual void didEndDisplaying(CollectionView&, CollectionViewCell&, const IndexPath&) {}
  virtual bool shouldHighlightItem(CollectionView&, const IndexPath&) { return true; }
  virtual void didSelectItem(CollectionView&, const IndexPath&) {}
  virtual void didDeselectItem(CollectionView&, const IndexPath&) {}
  // The flow layout's size for one item; none keeps the layout's own item size for all.
  virtual std::optional<Size> sizeForItem(CollectionView&, const IndexPath&) { return std::nullopt; }
};

}  // namespace platform::ui
