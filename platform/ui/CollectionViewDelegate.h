#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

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
};

}  // namespace platform::ui
