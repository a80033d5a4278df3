/*
 * Fits a flow layout, a data source and a delegate to the shared list code, which calls the
 * overrides here for counts, cells, frames and selection events. layoutItems stores the rectangles
 * by section in frames_, and itemsIn and frameOfItem read only that table, so it has to be filled
 * before either is of use. An interactive move lives in movement_ from its beginning until it ends
 * or is cancelled, and reaches the data source only at the end. Insertions, deletions and reloads
 * pass through the base's batch check.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Console.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/DragAndDrop.h"
#include "platform/ui/Nib.h"

namespace platform::ui {

// A null layout is replaced by a default one here and ignored by the setter, so layout_ can be
// used without a null check.
CollectionView::CollectionView(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : CellListView(frame, "item"),
      layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {}

CollectionView::~CollectionView() = default;

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout) {
  if (!layout) return;
  layout_ = std::move(layout);
  // frames_ still holds the old layout's rectangles until the next layout pass.
  setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
  // The base gets its copy first, because the move below leaves the argument empty.
  ScrollView::setDelegate(delegate);
  delegate_ = std::move(delegate);
}

void CollectionView::registerCell(const std::string& identifier,
                                  std::function<std::shared_ptr<CollectionViewCell>()> factory) {
  // An empty factory would otherwise throw only later, when it is called to make a cell.
  if (!factory) return;
  recycler().registerFactory(identifier,
                             [factory = std::move(factory)]() -> std::shared_ptr<Cell> { return factory(); });
}

void CollectionView::registerNib(const Nib& nib, const std::string& identifier) {
  // The nib is captured by value, so the factory does not depend on the caller's object. Each call
  // instantiates it anew and looks only at the first top-level view; if that is missing or of
  // another type, the result is null.
  recycler().registerFactory(identifier, [nib]() -> std::shared_ptr<Cell> {
    auto views = nib.instantiate();
    auto cell = views.empty() ? nullptr : std::dynamic_pointer_cast<CollectionViewCell>(views.front());
    if (!cell) Console::log("Nib " + nib.name() + " holds no collection view cell");
    return cell;
  });
}

// Runs a whole drag in one call: the drag delegate supplies the items, the drop delegate proposes
// an operation, and performDropWith carries it out. Only the source is checked against the counts.
// No data or cells are moved here, so that is up to the drop delegate.
bool CollectionView::dragItem(const IndexPath& source, const IndexPath& destination) {
  const auto dragging = dragDelegate();
  const auto dropping = dropDelegate();
  if (!dragInteractionEnabled_ || !dragging || !dropping || !isValid(source)) return false;
  const DragSession session{true};
  auto items = dragging->itemsForBeginning(*this, session, source);
  if (items.empty()) return false;
  const auto proposal = dropping->dropSessionDidUpdate(*this, session, destination);
  if (proposal.operation == DropOperation::cancel || proposal.operation == DropOperation::forbidden)
    return false;
  std::vector<DropItem> dropped;
  // Each item carries the same source path, even when the drag delegate supplies several for one
  // cell.
  for (auto& item : items) dropped.push_back({std::move(item), source});
  DropCoordinator coordinator(destination, proposal, std::move(dropped));
  dropping->performDropWith(*this, coordinator);
  return true;
}

bool CollectionView::beginInteractiveMovementForItem(const IndexPath& indexPath) {
  // The first layout loads the counts, without which isValid would refuse every path.
  layoutIfNeeded();
  auto dataSource = this->dataSource();
  if (movement_ || !isValid(indexPath) || !dataSource || !dataSource->canMoveItem(*this, indexPath))
    return false;
  // Source and target start out equal, so a move that ends without finding another item leaves the
  // data source alone.
  movement_ = Movement{indexPath, indexPath};
  return true;
}

void CollectionView::updateInteractiveMovementTargetPosition(Point targetPosition) {
  if (!movement_) return;
  // Over a gap between items there is no path, and the last target stays.
  if (auto target = indexPathForItem(targetPosition)) movement_->target = *target;
}

void CollectionView::endInteractiveMovement() {
  // Cleared before the data source is called, so code it runs finds no move in progress.
  const auto movement = std::exchange(movement_, std::nullopt);
  if (!movement) return;
  auto dataSource = this->dataSource();
  if (dataSource && movement->target != movement->source) {
    dataSource->moveItem(*this, movement->source, movement->target);
  }
  // Comes after moveItem so that the reload reads the new order. It runs even when nothing moved,
  // and like any reload it empties the selection.
  reloadData();
}

// Nothing needs undoing, since the data source is not told of a move until it ends.
void CollectionView::cancelInteractiveMovement() { movement_.reset(); }

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier,
                                                                        const IndexPath&) {
  // Only collection view cells are ever registered or shown here.
  auto cell = std::static_pointer_cast<CollectionViewCell>(recycler().dequeue(identifier));
  if (!cell) Console::log("No collection view cell is registered for " + identifier);
  return cell;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(const IndexPath& indexPath) {
  return std::static_pointer_cast<CollectionViewCell>(visibleCell(indexPath));
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
  std::vector<std::shared_ptr<CollectionViewCell>> cells;
  for (const auto& indexPath : visibleIndexPaths()) cells.push_back(cellForItem(indexPath));
  return cells;
}

// The data source must already hold the change when the batch is checked: inserting 2 items into a
// section of 5 needs it to answer 7. Between beginUpdates and endUpdates that check waits for the
// outermost end. The result of update is dropped here and in the methods below, so a refusal shows
// only as a console line and a reload.
void CollectionView::insertItems(const std::vector<IndexPath>& indexPaths) {
  update([&](BatchUpdate& batch) { batch.insertItems(indexPaths); });
}

void CollectionView::deleteItems(const std::vector<IndexPath>& indexPaths) {
  update([&](BatchUpdate& batch) { batch.deleteItems(indexPaths); });
}

void CollectionView::reloadItems(const std::vector<IndexPath>& indexPaths) {
  update([&](BatchUpdate& batch) { batch.reloadItems(indexPaths); });
}

void CollectionView::insertSections(const std::vector<int>& sections) {
  update([&](BatchUpdate& batch) { batch.insertSections(sections); });
}

void CollectionView::deleteSections(const std::vector<int>& sections) {
  update([&](BatchUpdate& batch) { batch.deleteSections(sections); });
}

void CollectionView::reloadSections(const std::vector<int>& sections) {
  update([&](BatchUpdate& batch) { batch.reloadSections(sections); });
}

std::vector<int> CollectionView::countsFromDataSource() {
  auto dataSource = this->dataSource();
  if (!dataSource) return {};
  // A negative number of sections is raised to zero before the cast, which would otherwise turn it
  // into an enormous size.
  std::vector<int> counts(static_cast<std::size_t>(std::max(dataSource->numberOfSections(*this), 0)));
  for (std::size_t section = 0; section < counts.size(); ++section) {
    counts[section] = dataSource->numberOfItems(*this, static_cast<int>(section));
  }
  return counts;
}

std::shared_ptr<Cell> CollectionView::cellFromDataSource(const IndexPath& indexPath) {
  auto dataSource = this->dataSource();
  // Null makes retile log the path and leave that place empty.
  return dataSource ? dataSource->cellForItem(*this, indexPath) : nullptr;
}

namespace {

// Skips empty sections: counts of {0, 0, 4} give item 0 of section 2. The fallback names an item
// that may not exist, so layoutItems first checks that some section has items.
IndexPath firstItem(const std::vector<int>& counts) {
  for (int section = 0; section < static_cast<int>(counts.size()); ++section)
    if (counts[static_cast<std::size_t>(section)] > 0) return IndexPath::forItem(0, section);
  return IndexPath::forItem(0, 0);
}

}  // namespace

void CollectionView::layoutItems(const std::vector<int>& counts) {
  Size content;
  const auto sizer = delegate();
  // One item is asked as a probe. If the delegate gives no size for it, the whole list uses the
  // layout's uniform size, and the other items are not asked about.
  const bool sized = sizer && std::any_of(counts.begin(), counts.end(), [](int count) { return count > 0; }) &&
                     sizer->sizeForItem(*this, firstItem(counts)).has_value();
  frames_ = sized ? layout_->itemFrames(counts, bounds().size, content,
                                        [this, &sizer](const IndexPath& indexPath) {
                                          // Once the probe has succeeded, a single item without a
                                          // size of its own still falls back to itemSize.
                                          return sizer->sizeForItem(*this, indexPath).value_or(layout_->itemSize);
                                        })
                  : layout_->itemFrames(counts, bounds().size, content);
  setContentSize(content);
}

// Moves sideways only and keeps the vertical offset. With a width of 320 and an item from 400 to
// 500, centring gives 450 - 160 = 290, right gives 180, and other positions give 400. With content
// 1000 wide the offset stops at 680, so the last items cannot be centred.
void CollectionView::scrollToItem(const IndexPath& indexPath, CollectionViewScrollPosition position,
                                  bool animated) {
  const auto attributes = layoutAttributesForItem(indexPath);
  if (!attributes) return;
  const Rect& item = attributes->frame;
  const double width = bounds().width();
  double x = item.minX();
  if (position == CollectionViewScrollPosition::centeredHorizontally) x = item.midX() - width / 2;
  if (position == CollectionViewScrollPosition::right) x = item.maxX() - width;
  const double maxX = std::max(0.0, contentSize().width - width);
  setContentOffset({std::clamp(x, 0.0, maxX), contentOffset().y}, animated);
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItem(const IndexPath& indexPath) {
  layoutIfNeeded();
  const auto frame = frameOfItem(indexPath);
  if (!frame) return std::nullopt;
  return CollectionViewLayoutAttributes{indexPath, *frame};
}

// Tests every frame, so the cost grows with the whole list, not with the area. Paths come out by
// section and then by item, the order in which retile asks for new cells.
std::vector<IndexPath> CollectionView::itemsIn(const Rect& area) const {
  std::vector<IndexPath> items;
  for (int section = 0; section < static_cast<int>(frames_.size()); ++section) {
    const auto& frames = frames_[static_cast<std::size_t>(section)];
    for (int item = 0; item < static_cast<int>(frames.size()); ++item) {
      if (frames[static_cast<std::size_t>(item)].intersects(area)) items.push_back({section, item});
    }
  }
  return items;
}

std::optional<Rect> CollectionView::frameOfItem(const IndexPath& indexPath) const {
  // Checked against the frames last laid out, not the counts; the two can differ while a change
  // waits to be drawn.
  if (indexPath.section < 0 || indexPath.section >= static_cast<int>(frames_.size())) return std::nullopt;
  const auto& frames = frames_[static_cast<std::size_t>(indexPath.section)];
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(frames.size())) return std::nullopt;
  return frames[static_cast<std::size_t>(indexPath.row)];
}

void CollectionView::willDisplay(Cell& cell, const IndexPath& indexPath) {
  if (auto delegate = this->delegate()) {
    // The cast relies on only collection view cells being shown here, as in dequeueReusableCell.
    delegate->willDisplay(*this, static_cast<CollectionViewCell&>(cell), indexPath);
  }
}

void CollectionView::didEndDisplaying(Cell& cell, const IndexPath& indexPath) {
  if (auto delegate = this->delegate()) {
    delegate->didEndDisplaying(*this, static_cast<CollectionViewCell&>(cell), indexPath);
  }
}

bool CollectionView::shouldHighlight(const IndexPath& indexPath) {
  auto delegate = this->delegate();
  // Without a delegate items can be highlighted. A refusal makes tapItem return before the
  // selection changes.
  return !delegate || delegate->shouldHighlightItem(*this, indexPath);
}

// The base calls this from tapItem once the item is in the selection, so the delegate sees the new
// state. Selecting through select alone does not come here.
void CollectionView::didSelect(const IndexPath& indexPath) {
  if (auto delegate = this->delegate()) delegate->didSelectItem(*this, indexPath);
}

void CollectionView::didDeselect(const IndexPath& indexPath) {
  if (auto delegate = this->delegate()) delegate->didDeselectItem(*this, indexPath);
}

}  // namespace platform::ui
