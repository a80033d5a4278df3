/*
 * Turns scroll offsets into a page, a progress and the two tabs the bar stands between; without a
 * width the page and the progress are 0.
 */
#include "search_ui/SearchResultsTabLayout/CollecitonView/PagerScrollGeometry.h"

#include <algorithm>
#include <cmath>

namespace searchkit {

int PagerScrollGeometry::virtualPage() const {
  if (!hasWidth()) return 0;
  // Rounds to the nearest page, halves upward: at a width of 320, 159 gives 0 and 160 gives 1. The
  // extra whole width keeps a small over-scroll positive, so -200 truncates to 0 and yields -1.
  return static_cast<int>(std::trunc((offset + 1.5 * pageWidth) / pageWidth)) - 1;
}

int PagerScrollGeometry::pageFor(int virtualPage, int pageCount) {
  if (virtualPage < 0) return 0;
  if (virtualPage > pageCount - 1) return pageCount - 1;
  return virtualPage;
}

double PagerScrollGeometry::scrollPercentage() const {
  if (!hasWidth()) return 0;
  if (isForward()) {
    const double rest = std::fmod(offset, pageWidth);
    return rest == 0 ? 1 : rest / pageWidth;
  }
  return 1 - std::fmod(offset >= 0 ? offset : pageWidth + offset, pageWidth) / pageWidth;
}

PagerScrollGeometry::IndicatorData PagerScrollGeometry::progressiveIndicatorData(int virtualPage,
                                                                                 int currentIndex) const {
  const int c = currentIndex;
  const int n = pageCount;
  const double progress = scrollPercentage();
  if (isForward()) {
    if (virtualPage > n - 1) return {n - 1, n, progress};
    if (progress >= 0.5) return {std::max(c - 1, 0), c, progress};
    return {c, c + 1, progress};
  }
  if (virtualPage < 0) return {0, -1, progress};
  // Exactly half way back, 160 of 320 still rounds to page 1, so the bar goes from 1 to 0. Going
  // forward page 1 is then already the target, hence >= there and > here.
  if (progress > 0.5) return {std::min(n - 1, c + 1), c, progress};
  return {c, c - 1, progress};
}

double PagerScrollGeometry::offsetForChild(int index, double pageWidth, double viewWidth) {
  return index * pageWidth + (pageWidth - viewWidth) * 0.5;
}

}  // namespace searchkit
