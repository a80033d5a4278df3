/*
 * Stacks a table's parts from top to bottom into rectangles and keeps them, so that later lookups
 * are plain reads. The answers stand for the last layout call, which has to run again when the
 * width or a height changes; before the first one there are no sections and the content height is
 * 0. Lookups by index give nullopt outside the layout, while rowsIn tests the placed rows against
 * a vertical band.
 */
#include "platform/ui/internal/TableGeometry.h"

namespace platform::ui {

void TableGeometry::layout(double width, double tableHeaderHeight, const std::vector<Section>& sections,
                           double tableFooterHeight) {
  sections_.clear();
  // Top edge of the next part. With a table header of 10, a section header of 20 and two rows of
  // 44, the rows start at 30 and 74 and the section footer at 118.
  double y = tableHeaderHeight;
  for (const auto& section : sections) {
    PlacedSection placed;
    placed.header = {0, y, width, section.headerHeight};
    y += section.headerHeight;
    for (double height : section.rowHeights) {
      placed.rows.emplace_back(0, y, width, height);
      y += height;
    }
    placed.footer = {0, y, width, section.footerHeight};
    y += section.footerHeight;
    sections_.push_back(std::move(placed));
  }
  tableFooterRect_ = {0, y, width, tableFooterHeight};
  contentHeight_ = y + tableFooterHeight;
}

std::optional<Rect> TableGeometry::rowRect(const IndexPath& indexPath) const {
  if (indexPath.section < 0 || indexPath.section >= static_cast<int>(sections_.size())) return std::nullopt;
  const auto& rows = sections_[static_cast<std::size_t>(indexPath.section)].rows;
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size())) return std::nullopt;
  return rows[static_cast<std::size_t>(indexPath.row)];
}

std::optional<Rect> TableGeometry::headerRect(int section) const {
  if (section < 0 || section >= static_cast<int>(sections_.size())) return std::nullopt;
  return sections_[static_cast<std::size_t>(section)].header;
}

std::optional<Rect> TableGeometry::footerRect(int section) const {
  if (section < 0 || section >= static_cast<int>(sections_.size())) return std::nullopt;
  return sections_[static_cast<std::size_t>(section)].footer;
}

std::vector<IndexPath> TableGeometry::rowsIn(double minY, double maxY) const {
  std::vector<IndexPath> rows;
  for (int section = 0; section < static_cast<int>(sections_.size()); ++section) {
    const auto& placed = sections_[static_cast<std::size_t>(section)].rows;
    for (int row = 0; row < static_cast<int>(placed.size()); ++row) {
      const Rect& rect = placed[static_cast<std::size_t>(row)];
      // Touching edges are no overlap: with rows at 0 to 44 and 44 to 88, a band from 44 to 60
      // gives the second alone.
      if (rect.height() > 0 && rect.minY() < maxY && rect.maxY() > minY) rows.push_back({section, row});
    }
  }
  return rows;
}

}  // namespace platform::ui
