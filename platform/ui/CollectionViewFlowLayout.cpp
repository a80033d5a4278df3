/*
 * Turns item counts per section into frames and a content size by moving a running offset along
 * the scrolling direction. Both overloads work in terms of across and along, and choose x and y
 * only when they build a Rect, so one walk serves both directions. With a single item size, each
 * position follows by arithmetic from the item's index; with a size per item, lines are filled in
 * order and broken when the next item does not fit.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

std::vector<std::vector<Rect>> CollectionViewFlowLayout::itemFrames(const std::vector<int>& counts,
                                                                    Size boundsSize,
                                                                    Size& contentSize) const {
  const bool vertical = scrollDirection == ScrollDirection::vertical;
  // "Across" runs along a line of items, "along" is the scrolling direction.
  const double itemAcross = vertical ? itemSize.width : itemSize.height;
  const double itemAlong = vertical ? itemSize.height : itemSize.width;
  const double insetBefore = vertical ? sectionInset.top : sectionInset.left;
  const double insetAfter = vertical ? sectionInset.bottom : sectionInset.right;
  const double insetStart = vertical ? sectionInset.left : sectionInset.top;
  const double insetEnd = vertical ? sectionInset.right : sectionInset.bottom;
  const double space = (vertical ? boundsSize.width : boundsSize.height) - insetStart - insetEnd;
  // A line of n items has n - 1 gaps, so one extra gap is added to the space before dividing: a
  // space of 390 with items of 50 and gaps of 10 gives 400 / 60, so 6 per line. The minimum of 1
  // still places an item too wide for the space and keeps the divisions by perLine valid.
  const int perLine = std::max(1, static_cast<int>(std::floor((space + minimumInteritemSpacing) /
                                                              (itemAcross + minimumInteritemSpacing))));

  std::vector<std::vector<Rect>> frames;
  double along = 0;
  for (int count : counts) {
    std::vector<Rect> section;
    along += insetBefore;
    // Rounds up, so 7 items at 6 per line take 2 lines. A negative count acts as zero, and an
    // empty section still takes up its two insets.
    const int lines = (std::max(count, 0) + perLine - 1) / perLine;
    for (int item = 0; item < count; ++item) {
      const double across = insetStart + (item % perLine) * (itemAcross + minimumInteritemSpacing);
      const double at = along + (item / perLine) * (itemAlong + minimumLineSpacing);
      section.push_back(vertical ? Rect(across, at, itemSize.width, itemSize.height)
                                 : Rect(at, across, itemSize.width, itemSize.height));
    }
    // Spacing lies only between lines: 2 lines of 50 with a spacing of 10 add 110.
    along += lines * itemAlong + std::max(lines - 1, 0) * minimumLineSpacing + insetAfter;
    frames.push_back(std::move(section));
  }
  contentSize = vertical ? Size{boundsSize.width, along} : Size{along, boundsSize.height};
  return frames;
}

std::vector<std::vector<Rect>> CollectionViewFlowLayout::itemFrames(
    const std::vector<int>& counts, Size boundsSize, Size& contentSize,
    const std::function<Size(const IndexPath&)>& sizeOfItem) const {
  const bool vertical = scrollDirection == ScrollDirection::vertical;
  // As above: "across" runs along a line, "along" is the scrolling direction.
  const double insetBefore = vertical ? sectionInset.top : sectionInset.left;
  const double insetAfter = vertical ? sectionInset.bottom : sectionInset.right;
  const double insetStart = vertical ? sectionInset.left : sectionInset.top;
  const double lineEnd = vertical ? boundsSize.width - sectionInset.right : boundsSize.height - sectionInset.bottom;
  std::vector<std::vector<Rect>> frames;
  double along = 0;
  for (int section = 0; section < static_cast<int>(counts.size()); ++section) {
    std::vector<Rect> placed;
    along += insetBefore;
    double across = insetStart;
    double lineDepth = 0;
    for (int item = 0; item < counts[static_cast<std::size_t>(section)]; ++item) {
      const Size size = sizeOfItem(IndexPath::forItem(item, section));
      const double acrossSize = vertical ? size.width : size.height;
      const double alongSize = vertical ? size.height : size.width;
      // An item at the start of a line is never wrapped, so one wider than the line is placed
      // there rather than after an empty line. The small tolerance keeps rounding in the sums from
      // wrapping an item that fits exactly.
      if (across > insetStart && across + acrossSize > lineEnd + 1e-9) {
        along += lineDepth + minimumLineSpacing;
        across = insetStart;
        lineDepth = 0;
      }
      placed.push_back(vertical ? Rect(across, along, size.width, size.height)
                                : Rect(along, across, size.width, size.height));
      across += acrossSize + minimumInteritemSpacing;
      lineDepth = std::max(lineDepth, alongSize);
    }
    // The loop moves on only when a line breaks, so the last line's depth is added here; it is
    // zero for an empty section.
    along += lineDepth + insetAfter;
    frames.push_back(std::move(placed));
  }
  contentSize = vertical ? Size{boundsSize.width, along} : Size{along, boundsSize.height};
  return frames;
}

}  // namespace platform::ui
