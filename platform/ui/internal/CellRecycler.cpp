/*
 * Moves a list's cells in a cycle: dequeue hands one out, show files it under an index path, and
 * retire puts it among those waiting under its identifier. Between dequeue and show a cell is in
 * neither map. An update goes through remap, which refiles the cells that stay and retires the
 * rest.
 */
#include "platform/ui/internal/CellRecycler.h"

#include "platform/ui/Cell.h"

namespace platform::ui {

void CellRecycler::registerFactory(const std::string& identifier, Factory factory) {
  factories_.insert_or_assign(identifier, std::move(factory));
}

std::shared_ptr<Cell> CellRecycler::dequeue(const std::string& identifier) {
  auto& waiting = waiting_[identifier];
  if (!waiting.empty()) {
    auto cell = std::move(waiting.back());
    waiting.pop_back();
    cell->prepareForReuse();
    return cell;
  }
  auto factory = factories_.find(identifier);
  if (factory == factories_.end() || !factory->second) return nullptr;
  auto cell = factory->second();
  // Stamped here because retire files the cell by this identifier; a cell without one is not kept
  // for reuse.
  if (cell) cell->reuseIdentifier_ = identifier;
  return cell;
}

std::shared_ptr<Cell> CellRecycler::visibleCell(const IndexPath& indexPath) const {
  auto found = visible_.find(indexPath);
  return found == visible_.end() ? nullptr : found->second;
}

std::optional<IndexPath> CellRecycler::indexPathOf(const Cell& cell) const {
  for (const auto& [indexPath, shown] : visible_) {
    if (shown.get() == &cell) return indexPath;
  }
  return std::nullopt;
}

void CellRecycler::show(const IndexPath& indexPath, std::shared_ptr<Cell> cell) {
  visible_.insert_or_assign(indexPath, std::move(cell));
}

void CellRecycler::retire(IndexPath indexPath, const CellCallback& ended) {
  auto found = visible_.find(indexPath);
  if (found == visible_.end()) return;
  auto cell = std::move(found->second);
  // Out of the map before the callback, so `ended` no longer finds the cell through visibleCell.
  visible_.erase(found);
  cell->removeFromSuperview();
  if (ended) ended(*cell, indexPath);
  if (!cell->reuseIdentifier().empty()) waiting_[cell->reuseIdentifier()].push_back(std::move(cell));
}

void CellRecycler::retireAll(const CellCallback& ended) {
  while (!visible_.empty()) retire(visible_.begin()->first, ended);
}

void CellRecycler::remap(const std::function<std::optional<IndexPath>(const IndexPath&)>& newIndexPath,
                         const CellCallback& ended) {
  std::map<IndexPath, std::shared_ptr<Cell>> moved;
  // Collected first, since retire erases from the map this loop walks.
  std::vector<IndexPath> gone;
  for (const auto& [indexPath, cell] : visible_) {
    if (auto destination = newIndexPath(indexPath)) {
      moved.emplace(*destination, cell);
    } else {
      gone.push_back(indexPath);
    }
  }
  // Must come before the assignment below: retire looks up the old index paths in the old map.
  for (const auto& indexPath : gone) retire(indexPath, ended);
  visible_ = std::move(moved);
}

}  // namespace platform::ui
