#pragma once

#include <functional>
#include <vector>

#include "platform/ui/EdgeInsets.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Rect.h"

namespace platform::ui {

enum class ScrollDirection { vertical, horizontal };

// Items of one size in lines: across the collection's width for vertical scrolling, down its
// height for horizontal scrolling; each section starts on a new line.
class CollectionViewFlowLayout {
 public:
  // Items that size themselves to their content ask for this estimated size.
  static constexpr Size kAutomaticSize{1, 1};

  Size itemSize{50, 50};
  // Zero: every item takes `itemSize`.
  Size estimatedItemSize{0, 0};
  double minimumLineSpacing = 10;
  double minimumInteritemSpacing = 10;
  ScrollDirection scrollDirection = ScrollDirection::vertical;
  EdgeInsets sectionInset;

  // The frame of every item, per section, in a collection of `boundsSize`, and the content size.
  std::vector<std::vector<Rect>> itemFrames(const std::vector<int>& counts, Size boundsSize,
                                            Size& contentSize) const;
  // The same with a size for each item, as the collection's delegate gives them: items fill each
  // line (a row when scrolling vertically, a column when horizontally) until the next does not fit.
  std::vector<std::vector<Rect>> itemFrames(const std::vector<int>& counts, Size boundsSize, Size& contentSize,
                                            const std::function<Size(const IndexPath&)>& sizeOfItem) const;
};

}  // namespace platform::ui
