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
  const int perLine = std::max(1, static_cast<int>(std::floor((space + minimumInteritemSpacing) /
                                                              (itemAcross + minimumInteritemSpacing))));

  std::vector<std::vector<Rect>> frames;
  double along = 0;
  for (int count : counts) {
    std::vector<Rect> section;
    along += insetBefore;
    const int lines = (std::max(count, 0) + perLine - 1) / perLine;
    for (int item = 0; item < count; ++item) {
      const double across = insetStart + (item % perLine) * (itemAcross + minimumInteritemSpacing);
      const double at = along + (item / perLine) * (itemAlong + minimumLineSpacing);
      section.push_back(vertical ? Rect(across, at, itemSize.width, itemSize.height)
                                 : Rect(at, across, itemSize.width, itemSize.height));
    }
    along += lines * itemAlong + std::max(lines - 1, 0) * minimumLineSpacing + insetAfter;
    frames.push_back(std::move(section));
  }
  contentSize = vertical ? Size{boundsSize.width, along} : Size{along, boundsSize.height};
  return frames;
}

std::vector<std::vector<Rect>> CollectionViewFlowLayout::itemFrames(
    const std::vector<int>& counts, Size boundsSize, Size& contentSize,
    const std::function<Size(const IndexPath&)>& sizeOfItem) const {
  const double lineEnd = boundsSize.width - sectionInset.right;
  std::vector<std::vector<Rect>> frames;
  double top = 0;
  for (int section = 0; section < static_cast<int>(counts.size()); ++section) {
    std::vector<Rect> placed;
    top += sectionInset.top;
    double left = sectionInset.left;
    double lineHeight = 0;
    for (int item = 0; item < counts[static_cast<std::size_t>(section)]; ++item) {
      const Size size = sizeOfItem(IndexPath::forItem(item, section));
      if (left > sectionInset.left && left + size.width > lineEnd + 1e-9) {
        top += lineHeight + minimumLineSpacing;
        left = sectionInset.left;
        lineHeight = 0;
      }
      placed.emplace_back(left, top, size.width, size.height);
      left += size.width + minimumInteritemSpacing;
      lineHeight = std::max(lineHeight, size.height);
    }
    top += lineHeight + sectionInset.bottom;
    frames.push_back(std::move(placed));
  }
  contentSize = {boundsSize.width, top};
  return frames;
}

}  // namespace platform::ui
