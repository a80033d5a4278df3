#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/CellListView.h"
#include "platform/ui/CollectionViewLayoutAttributes.h"

namespace platform::ui {

// Where scrolling to an item puts it across the scrolling direction's visible width.
enum class CollectionViewScrollPosition { left, centeredHorizontally, right };

class CollectionViewCell;
class CollectionViewDataSource;
class CollectionViewDelegate;
class CollectionViewDragDelegate;
class CollectionViewDropDelegate;
class CollectionViewFlowLayout;
class Nib;

// Items in sections, placed by a flow layout; otherwise the same model as a table.
class CollectionView : public CellListView {
 public:
  CollectionView(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout);
  ~CollectionView() override;

  const std::shared_ptr<CollectionViewFlowLayout>& collectionViewLayout() const { return layout_; }
  // Takes effect at the next layout.
  void setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout);

  std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
  }
  std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);

  void registerCell(const std::string& identifier,
                    std::function<std::shared_ptr<CollectionViewCell>()> factory);
  // The nib's first view must be a collection view cell.
  void registerNib(const Nib& nib, const std::string& identifier);
  // None, with a console line, when nothing is registered under the identifier.
  std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier,
                                                          const IndexPath& indexPath);

  // None for items that are not visible or do not exist.
  std::shared_ptr<CollectionViewCell> cellForItem(const IndexPath& indexPath);
  std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
  std::vector<IndexPath> indexPathsForVisibleItems() { return visibleIndexPaths(); }
  std::optional<IndexPath> indexPathForItem(Point point) { return indexPathAt(point); }
  void scrollToItem(const IndexPath& indexPath) { CellListView::scrollToItem(indexPath); }
  // Scrolls so the item stands at `position`, never before the content's start nor past its end.
  void scrollToItem(const IndexPath& indexPath, CollectionViewScrollPosition position, bool animated);
  // After a layout pass; none for an item that does not exist.
  std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath& indexPath);
  // The next layout pass asks the delegate for every size again.
  void invalidateLayout() { setNeedsLayout(); }

  // In code: the delegate is not told.
  void selectItem(const std::optional<IndexPath>& indexPath) { select(indexPath); }
  void deselectItem(const IndexPath& indexPath) { deselect(indexPath); }
  std::vector<IndexPath> indexPathsForSelectedItems() const {
    return {selection().begin(), selection().end()};
  }

  void insertItems(const std::vector<IndexPath>& indexPaths);
  void deleteItems(const std::vector<IndexPath>& indexPaths);
  void reloadItems(const std::vector<IndexPath>& indexPaths);
  void insertSections(const std::vector<int>& sections);
  void deleteSections(const std::vector<int>& sections);
  void reloadSections(const std::vector<int>& sections);

  // Interactive movement of one item, driven by a gesture of the app: it begins on an item the
  // data source lets move; the target follows the touch to the item under it (a touch over no
  // item leaves it); ending commits a move to another place through the data source's moveItem,
  // then reloads; cancelling leaves the items as they were. False when the movement cannot begin.
  bool beginInteractiveMovementForItem(const IndexPath& indexPath);
  void updateInteractiveMovementTargetPosition(Point targetPosition);
  void endInteractiveMovement();
  void cancelInteractiveMovement();
  // The item moving and the place it would be dropped at; none outside a movement.
  std::optional<IndexPath> interactiveMovementSource() const {
    return movement_ ? std::optional(movement_->source) : std::nullopt;
  }
  std::optional<IndexPath> interactiveMovementTarget() const {
    return movement_ ? std::optional(movement_->target) : std::nullopt;
  }

  // Drag and drop of items; the touch system's stand-in asks the delegates.
  bool dragInteractionEnabled() const { return dragInteractionEnabled_; }
  void setDragInteractionEnabled(bool enabled) { dragInteractionEnabled_ = enabled; }
  std::shared_ptr<CollectionViewDragDelegate> dragDelegate() const { return dragDelegate_.lock(); }
  void setDragDelegate(std::weak_ptr<CollectionViewDragDelegate> delegate) { dragDelegate_ = std::move(delegate); }
  std::shared_ptr<CollectionViewDropDelegate> dropDelegate() const { return dropDelegate_.lock(); }
  void setDropDelegate(std::weak_ptr<CollectionViewDropDelegate> delegate) { dropDelegate_ = std::move(delegate); }
  // A finger lifts the item at `source` and lets it go over the item at `destination`, in this app:
  // the drag delegate offers the item's drag items, the drop delegate proposes and performs the
  // drop. False when no drag begins there (drag interaction off, a delegate missing, nothing
  // offered) or the drop is refused.
  bool dragItem(const IndexPath& source, const IndexPath& destination);

 protected:
  std::vector<int> countsFromDataSource() override;
  std::shared_ptr<Cell> cellFromDataSource(const IndexPath& indexPath) override;
  void layoutItems(const std::vector<int>& counts) override;
  std::vector<IndexPath> itemsIn(const Rect& area) const override;
  std::optional<Rect> frameOfItem(const IndexPath& indexPath) const override;
  void willDisplay(Cell& cell, const IndexPath& indexPath) override;
  void didEndDisplaying(Cell& cell, const IndexPath& indexPath) override;
  bool shouldHighlight(const IndexPath& indexPath) override;
  void didSelect(const IndexPath& indexPath) override;
  void didDeselect(const IndexPath& indexPath) override;

 private:
  bool dragInteractionEnabled_ = false;
  std::weak_ptr<CollectionViewDragDelegate> dragDelegate_;
  std::weak_ptr<CollectionViewDropDelegate> dropDelegate_;
  std::shared_ptr<CollectionViewFlowLayout> layout_;
  std::weak_ptr<CollectionViewDataSource> dataSource_;
  std::weak_ptr<CollectionViewDelegate> delegate_;
  std::vector<std::vector<Rect>> frames_;
  struct Movement {
    IndexPath source;
    IndexPath target;
  };
  std::optional<Movement> movement_;
};

}  // namespace platform::ui
