#pragma once

#include <memory>
#include <optional>

#include "platform/ui/CollectionView.h"
#include "search_ui/SearchResultsTabLayout/PagerScroll.h"
#include "search_ui/SearchResultsTabLayout/SelectedBarAlignment.h"
#include "search_ui/SearchResultsTabLayout/SelectedBarVerticalAlignment.h"
#include "search_ui/SearchResultsTabLayout/SwipeDirection.h"

namespace searchkit {

// The results screen's tab strip: one cell per page and an indicator under the selected tab,
// moved to a tab or part of the way between two while the pages are swiped. Main thread only.
class TabBarCollectionView : public platform::ui::CollectionView {
 public:
  using CollectionView::CollectionView;

  // Made at the first read, and a subview of the strip from then on.
  const std::shared_ptr<platform::ui::View>& selectedBar();
  // Fixed at the first read: a rounded highlight as tall as the strip less its padding with
  // `fill`, a thin line otherwise.
  double selectedBarHeight();

  // Selects `index`, or the nearest tab to it, and puts the indicator under it; the direction is
  // not used.
  virtual void moveTo(int index, bool animated, SwipeDirection swipeDirection, PagerScroll pagerScroll);
  // The indicator `progressPercentage` of the way from one tab to the other, the strip scrolled by
  // the same share; -1 and the item count stand for a tab beyond either end while over-scrolling.
  virtual void move(int fromIndex, int toIndex, double progressPercentage, PagerScroll pagerScroll);
  virtual void updateSelectedBarPosition(bool animated, SwipeDirection swipeDirection, PagerScroll pagerScroll);
  // Scrolls so the tab stands at the alignment position, when the pager scroll asks for it.
  void updateContentOffset(bool animated, PagerScroll pagerScroll, platform::ui::Rect toFrame, int toIndex);
  // The offset that brings a tab to the alignment position, within the content.
  double contentOffsetForCell(platform::ui::Rect frame, int index);

  void layoutSubviews() override;

  int fillModeTopAndBottomPadding = 7;
  SelectedBarVerticalAlignment selectedBarVerticalAlignment = SelectedBarVerticalAlignment::fill;
  SelectedBarAlignment selectedBarAlignment = SelectedBarAlignment::center;
  int selectedIndex = 0;

 private:
  int itemCount();
  std::optional<platform::ui::Rect> tabFrame(int index);

  std::shared_ptr<platform::ui::View> selectedBar_;
  std::optional<double> selectedBarHeight_;
};

}  // namespace searchkit
