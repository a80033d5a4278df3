/*
 * Draws and moves the selection indicator of a tab strip and scrolls the strip along with it. A
 * settled selection goes through moveTo, which picks the tab, scrolls and then places the
 * indicator; a swipe in progress calls move repeatedly, which blends the frames and offsets of two
 * tabs. Both read tab positions from the collection layout and the number of tabs from the data
 * source, and both do no drawing when the layout has no frame for the tab. The indicator is
 * created lazily and shared by these paths through selectedBar.
 */
#include "search_ui/SearchResultsTabLayout/TabBarCollectionView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Layer.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kLineIndicatorHeight = 3;
constexpr double kFillIndicatorInset = 14;
constexpr double kFillIndicatorTop = 7;
constexpr double kFillIndicatorCornerRadius = 4;
constexpr double kFillIndicatorAlpha = 0.6;
// The fill highlight lies behind the tab titles, a line above them.
constexpr double kBehindTabs = -1;
constexpr double kAboveTabs = 9999;
constexpr double kIndicatorAnimationDuration = 0.3;

}  // namespace

// Shape, height and vertical place are settled once, from the strip's frame and
// selectedBarVerticalAlignment as they are at the first call; later moves change just x and width.
// Set the alignment and size the strip before anything reads this.
const std::shared_ptr<ui::View>& TabBarCollectionView::selectedBar() {
  if (!selectedBar_) {
    const double height = std::trunc(selectedBarHeight());
    const double stripHeight = frame().height();
    double y = 0;
    switch (selectedBarVerticalAlignment) {
      case SelectedBarVerticalAlignment::fill:
        y = kFillIndicatorTop;
        break;
      case SelectedBarVerticalAlignment::top:
        y = 0;
        break;
      case SelectedBarVerticalAlignment::middle:
        y = std::trunc((stripHeight - selectedBarHeight()) * 0.5);
        break;
      case SelectedBarVerticalAlignment::bottom:
        y = std::trunc(stripHeight - selectedBarHeight());
        break;
    }
    // The width stays zero until a tab's frame is known and the indicator is first placed.
    selectedBar_ = std::make_shared<ui::View>(ui::Rect{0, y, 0, height});
    if (selectedBarVerticalAlignment == SelectedBarVerticalAlignment::fill) {
      selectedBar_->layer().zPosition = kBehindTabs;
      selectedBar_->layer().cornerRadius = kFillIndicatorCornerRadius;
      selectedBar_->setAlpha(kFillIndicatorAlpha);
    } else {
      selectedBar_->layer().zPosition = kAboveTabs;
    }
  }
  // A strip made before anyone held it joins its indicator at the first use after.
  if (!selectedBar_->superview()) addSubview(selectedBar_);
  return selectedBar_;
}

double TabBarCollectionView::selectedBarHeight() {
  if (!selectedBarHeight_) {
    // A 44-high strip gives a 30-high highlight, which leaves 7 above and 7 below.
    selectedBarHeight_ = selectedBarVerticalAlignment == SelectedBarVerticalAlignment::fill
                             ? frame().size.height - kFillIndicatorInset
                             : kLineIndicatorHeight;
  }
  return *selectedBarHeight_;
}

void TabBarCollectionView::layoutSubviews() {
  CollectionView::layoutSubviews();
  // Called for its side effect: the indicator exists and is attached once the strip has been laid
  // out.
  selectedBar();
}

void TabBarCollectionView::moveTo(int index, bool animated, SwipeDirection swipeDirection,
                                  PagerScroll pagerScroll) {
  const int count = itemCount();
  // The selection stays on a real tab whatever index it is handed.
  selectedIndex = count > 0 ? std::clamp(index, 0, count - 1) : 0;
  updateSelectedBarPosition(animated, swipeDirection, pagerScroll);
}

void TabBarCollectionView::updateSelectedBarPosition(bool animated, SwipeDirection, PagerScroll pagerScroll) {
  const auto tab = tabFrame(selectedIndex);
  // The selected index has already been stored, so a later call can place the indicator once the
  // layout knows the tab.
  if (!tab) return;
  updateContentOffset(animated, pagerScroll, *tab, selectedIndex);
  const auto bar = selectedBar();
  const ui::Rect target{tab->minX(), bar->frame().minY(), tab->width(), bar->frame().height()};
  if (!animated) {
    bar->setFrame(target);
    return;
  }
  // The closure holds the strip and the indicator weakly, so a pending animation does not keep a
  // closed screen's views alive.
  ui::View::animate(kIndicatorAnimationDuration,
                    [weak = std::weak_ptr<ui::View>(bar), strip = weak_from_this(), target] {
                      const auto alive = strip.lock();
                      if (const auto indicator = weak.lock(); alive && indicator) indicator->setFrame(target);
                    });
}

void TabBarCollectionView::updateContentOffset(bool animated, PagerScroll pagerScroll, ui::Rect toFrame,
                                               int toIndex) {
  if (pagerScroll == PagerScroll::no) {
    const double x = contentOffset().x;
    const bool outOfView = toFrame.minX() < x || toFrame.minX() >= x + frame().width() - contentInset().left;
    if (!outOfView) return;
  }
  // Tabs that fit in the strip need no scrolling, so the offset goes back to 0. This check also
  // keeps contentOffsetForCell from being asked about content narrower than the strip.
  const double target = contentSize().width > frame().width() ? contentOffsetForCell(toFrame, toIndex) : 0;
  setContentOffset({target, 0}, animated);
}

double TabBarCollectionView::contentOffsetForCell(ui::Rect frame, int index) {
  const auto& inset = collectionViewLayout()->sectionInset;
  const double width = this->frame().width();
  double alignment = 0;
  switch (selectedBarAlignment) {
    case SelectedBarAlignment::left:
      alignment = inset.left;
      break;
    case SelectedBarAlignment::center:
      alignment = (width - frame.width()) * 0.5;
      break;
    case SelectedBarAlignment::right:
      alignment = width - inset.right - frame.width();
      break;
    case SelectedBarAlignment::progressive: {
      const double half = frame.width() * 0.5;
      const double left = inset.left + half;
      const double right = width - inset.right - half;
      // Whole steps: every tab but the last aligns left; one tab alone has nothing to divide by.
      const int count = itemCount();
      const double share = count > 1 ? static_cast<double>(index / (count - 1)) : 0;
      alignment = left + (right - left) * share - half;
      break;
    }
  }
  // Centring an 80-wide tab at x 300 in a 320-wide strip gives an alignment of 120 and an offset
  // of 180. The lower bound keeps the first tabs from leaving a gap on the left, and the upper
  // bound does the same for the last tabs on the right. The upper bound would be negative for
  // content narrower than the strip, so callers check the widths first.
  const double offset = std::max(frame.minX() - alignment, 0.0);
  return std::min(offset, contentSize().width - width);
}

void TabBarCollectionView::move(int fromIndex, int toIndex, double progressPercentage, PagerScroll) {
  const int count = itemCount();
  if (count == 0) return;
  // Over-scrolling hands in a tab beyond either end; the selection stays on a real one.
  selectedIndex = std::clamp(progressPercentage > 0.5 ? toIndex : fromIndex, 0, count - 1);
  const auto from = tabFrame(fromIndex);
  if (!from) return;
  std::optional<ui::Rect> to;
  if (toIndex < 0) {
    to = tabFrame(0);
    // The imaginary tab before the first is a copy of it, shifted left by its own width; the one
    // after the last is shifted right in the same way. The indicator thus slides off the end
    // during over-scrolling.
    if (to) to->origin.x -= to->width();
  } else if (toIndex > count - 1) {
    to = tabFrame(count - 1);
    if (to) to->origin.x += to->width();
  } else {
    to = tabFrame(toIndex);
  }
  if (!to) return;
  const double f = progressPercentage;
  const auto bar = selectedBar();
  // Position and width are blended separately: from x 0, width 80 to x 80, width 120, a progress
  // of 0.25 gives x 20 and width 90.
  bar->setFrame({from->minX() + (to->minX() - from->minX()) * f, bar->frame().minY(),
                 from->width() + (to->width() - from->width()) * f, bar->frame().height()});
  double target = 0;
  if (contentSize().width > frame().width()) {
    const double fromOffset = contentOffsetForCell(*from, fromIndex);
    const double toOffset = contentOffsetForCell(*to, toIndex);
    target = fromOffset + (toOffset - fromOffset) * f;
  }
  // Not animated, because the progress reported during the swipe already makes the motion gradual.
  setContentOffset({target, 0}, false);
}

int TabBarCollectionView::itemCount() {
  const auto source = dataSource();
  // A strip without a data source, or with a negative count, is treated as having no tabs.
  return source ? std::max(source->numberOfItems(*this, 0), 0) : 0;
}

std::optional<ui::Rect> TabBarCollectionView::tabFrame(int index) {
  const auto attributes = layoutAttributesForItem(ui::IndexPath::forItem(index, 0));
  if (!attributes) return std::nullopt;
  return attributes->frame;
}

}  // namespace searchkit
