#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"

namespace platform::ui {

class Cell;

// The cells of one list: those showing, by index path, and those waiting for reuse, by reuse
// identifier, with the factories that make new ones.
class CellRecycler {
 public:
  using Factory = std::function<std::shared_ptr<Cell>()>;
  using CellCallback = std::function<void(Cell&, const IndexPath&)>;

  void registerFactory(const std::string& identifier, Factory factory);
  // A waiting cell (after prepareForReuse), else a new one; none when the identifier is unknown.
  std::shared_ptr<Cell> dequeue(const std::string& identifier);

  const std::map<IndexPath, std::shared_ptr<Cell>>& visible() const { return visible_; }
  std::shared_ptr<Cell> visibleCell(const IndexPath& indexPath) const;
  std::optional<IndexPath> indexPathOf(const Cell& cell) const;

  void show(const IndexPath& indexPath, std::shared_ptr<Cell> cell);
  // Takes the cell off the list and out of view; `ended` hears of it; it waits for reuse.
  // By value: callers may pass a key of the very entry that goes.
  void retire(IndexPath indexPath, const CellCallback& ended);
  void retireAll(const CellCallback& ended);
  // Moves the showing cells to where an update puts them; those it puts nowhere are retired.
  void remap(const std::function<std::optional<IndexPath>(const IndexPath&)>& newIndexPath,
             const CellCallback& ended);

 private:
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::vector<std::shared_ptr<Cell>>> waiting_;
  std::map<IndexPath, std::shared_ptr<Cell>> visible_;
};

}  // namespace platform::ui
