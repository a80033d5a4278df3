#pragma once

#include <optional>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/Rect.h"

namespace platform::ui {

// Where a table's header, sections (header, rows, footer) and footer lie, top to bottom.
class TableGeometry {
 public:
  struct Section {
    double headerHeight = 0;
    std::vector<double> rowHeights;
    double footerHeight = 0;
  };

  void layout(double width, double tableHeaderHeight, const std::vector<Section>& sections,
              double tableFooterHeight);

  double contentHeight() const { return contentHeight_; }
  std::optional<Rect> rowRect(const IndexPath& indexPath) const;
  std::optional<Rect> headerRect(int section) const;
  std::optional<Rect> footerRect(int section) const;
  Rect tableFooterRect() const { return tableFooterRect_; }
  // Rows that overlap the band from `minY` to `maxY`, in order.
  std::vector<IndexPath> rowsIn(double minY, double maxY) const;

 private:
  struct PlacedSection {
    Rect header;
    std::vector<Rect> rows;
    Rect footer;
  };

  std::vector<PlacedSection> sections_;
  Rect tableFooterRect_;
  double contentHeight_ = 0;
};

}  // namespace platform::ui
