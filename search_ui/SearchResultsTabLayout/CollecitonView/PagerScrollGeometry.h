#pragma once

#include "search_ui/SearchResultsTabLayout/ChildViewController.h"

namespace searchkit {

// Where the collection pager's container stands among its pages, from its offset and the offset at
// the last drag start or content update. An offset that did not change counts as a swipe backward.
// Nothing here is defined before the first layout gives the container a width.
struct PagerScrollGeometry {
  using IndicatorData = ChildViewController::IndicatorData;

  double offset = 0;
  double lastOffset = 0;
  double pageWidth = 0;
  int pageCount = 0;

  bool hasWidth() const { return pageWidth > 0; }
  bool isForward() const { return lastOffset < offset; }
  // The page the offset rounds to; beyond either end while over-scrolling.
  int virtualPage() const;
  // The virtual page within the pages.
  static int pageFor(int virtualPage, int pageCount);
  // How far the swipe has come between two pages, 1 on a page boundary going forward.
  double scrollPercentage() const;
  // The tabs the selection bar stands between while the current tab is `currentIndex`; -1 and the
  // page count stand for a tab beyond either end while over-scrolling.
  IndicatorData progressiveIndicatorData(int virtualPage, int currentIndex) const;
  // The offset that centres the page in a view `viewWidth` wide.
  static double offsetForChild(int index, double pageWidth, double viewWidth);
};

}  // namespace searchkit
