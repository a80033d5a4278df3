/*
 * Checks the geometry of the results screen's tab strip: where the selection indicator sits, how
 * far the strip scrolls and which tab counts as selected. A small data source supplies tabs of
 * chosen widths to a real collection view with a flow layout, and useTabs reloads it before the
 * tests that move between tabs. Moves go either straight to a tab or a fraction of the way between
 * two. Expected numbers follow from the 320-point width, the 8-point insets and the tab widths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Window.h"
#include "search_ui/SearchResultsTabLayout/IndicatorInfo.h"
#include "search_ui/SearchResultsTabLayout/TabBarCollectionView.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::PagerScroll;
using searchkit::SelectedBarAlignment;
using searchkit::SelectedBarVerticalAlignment;
using searchkit::SwipeDirection;
using searchkit::TabBarCollectionView;

// Tabs of given widths, as tall as the strip.
class Tabs : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
 public:
  int numberOfItems(ui::CollectionView&, int) override { return static_cast<int>(widths.size()); }
  std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, const ui::IndexPath& at) override {
    return view.dequeueReusableCell("tab", at);
  }
  std::optional<ui::Size> sizeForItem(ui::CollectionView&, const ui::IndexPath& at) override {
    // The height equals the strip's 44 points, so the tabs form a single row.
    return ui::Size{widths[static_cast<std::size_t>(at.item())], 44};
  }

  std::vector<double> widths;
};

// A 320-point strip with the results screen's 8-point insets.
class TabStripTest : public SearchKitFixture {
 protected:
  TabStripTest() {
    layout->scrollDirection = ui::ScrollDirection::horizontal;
    // With no spacing, a tab starts at 8 plus the widths of the tabs before it, which the expected
    // positions rely on.
    layout->minimumLineSpacing = 0;
    layout->minimumInteritemSpacing = 0;
    layout->sectionInset = {0, 8, 0, 8};
    strip->registerCell("tab", [] { return std::make_shared<ui::CollectionViewCell>(); });
    strip->setDataSource(tabs);
    strip->setDelegate(tabs);
    window->addSubview(strip);
  }

  void useTabs(std::vector<double> widths, SelectedBarAlignment alignment = SelectedBarAlignment::center) {
    tabs->widths = std::move(widths);
    strip->selectedBarAlignment = alignment;
    // The strip must ask again for the count and sizes, or it would go on using the previous tabs.
    strip->reloadData();
  }
  ui::Rect bar() { return strip->selectedBar()->frame(); }
  double offset() const { return strip->contentOffset().x; }

  std::shared_ptr<Tabs> tabs = std::make_shared<Tabs>();
  std::shared_ptr<ui::CollectionViewFlowLayout> layout = std::make_shared<ui::CollectionViewFlowLayout>();
  // Members are initialized in declaration order, so the layout has to stay declared above the
  // strip that takes it.
  std::shared_ptr<TabBarCollectionView> strip = std::make_shared<TabBarCollectionView>(ui::Rect{0, 0, 320, 44}, layout);
  // The screen the strip is on.
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};

TEST_F(TabStripTest, TheIndicatorTakesItsShapeFromTheVerticalAlignment) {
  const struct {
    SelectedBarVerticalAlignment alignment;
    double y, height, zPosition, cornerRadius, alpha;
  } cases[] = {
      {SelectedBarVerticalAlignment::fill, 7, 30, -1, 4, 0.6},
      {SelectedBarVerticalAlignment::top, 0, 3, 9999, 0, 1},
      {SelectedBarVerticalAlignment::middle, 20, 3, 9999, 0, 1},
      {SelectedBarVerticalAlignment::bottom, 41, 3, 9999, 0, 1},
  };
  for (const auto& c : cases) {
    // A fresh strip for each case, with the alignment set before its indicator is first asked for.
    // The indicator's width is 0 because no tab has been selected.
    auto made = std::make_shared<TabBarCollectionView>(ui::Rect{0, 0, 320, 44}, layout);
    made->selectedBarVerticalAlignment = c.alignment;
    const auto& indicator = made->selectedBar();
    EXPECT_EQ(indicator->frame(), (ui::Rect{0, c.y, 0, c.height})) << static_cast<int>(c.alignment);
    EXPECT_EQ(indicator->layer().zPosition, c.zPosition);
    EXPECT_EQ(indicator->layer().cornerRadius, c.cornerRadius);
    EXPECT_EQ(indicator->alpha(), c.alpha);
    EXPECT_EQ(indicator->superview(), made);
  }
}

TEST_F(TabStripTest, MovingToATabScrollsItToTheAlignmentWithinTheContent) {
  // Seven 100-point tabs: content 716 wide, offsets from 0 to 396.
  const struct {
    SelectedBarAlignment alignment;
    int index;
    double offset;
  } cases[] = {
      {SelectedBarAlignment::center, 0, 0},        {SelectedBarAlignment::center, 2, 98},
      {SelectedBarAlignment::center, 6, 396},      {SelectedBarAlignment::left, 2, 200},
      {SelectedBarAlignment::left, 6, 396},        {SelectedBarAlignment::right, 2, 0},
      {SelectedBarAlignment::right, 6, 396},       {SelectedBarAlignment::progressive, 2, 200},
      {SelectedBarAlignment::progressive, 6, 396}, {SelectedBarAlignment::progressive, 0, 0},
  };
  for (const auto& c : cases) {
    useTabs({100, 100, 100, 100, 100, 100, 100}, c.alignment);
    // The cases share one strip, so each starts again from the left end.
    strip->setContentOffset({0, 0});
    strip->moveTo(c.index, false, SwipeDirection::none, PagerScroll::yes);
    EXPECT_EQ(strip->selectedIndex, c.index);
    EXPECT_DOUBLE_EQ(offset(), c.offset) << static_cast<int>(c.alignment) << " tab " << c.index;
    // The indicator's frame is in content coordinates, so scrolling the strip does not change it.
    EXPECT_EQ(bar(), (ui::Rect{8 + 100.0 * c.index, 7, 100, 30}));
  }
}

TEST_F(TabStripTest, ProgressiveAlignmentOfASingleTabDividesByNothing) {
  useTabs({400}, SelectedBarAlignment::progressive);
  // With one tab, a position worked out as index over count minus one would be 0 / 0. The
  // 400-point tab is wider than the strip, so the content can really scroll and the 0 is not
  // forced by a lack of room.
  const double target = strip->contentOffsetForCell({8, 0, 400, 44}, 0);
  EXPECT_TRUE(std::isfinite(target));
  EXPECT_EQ(target, 0);
}

TEST_F(TabStripTest, ScrollingOnlyForTabsOutOfViewWhenThePagerSaysNo) {
  useTabs({100, 100, 100, 100, 100});
  strip->moveTo(2, false, SwipeDirection::none, PagerScroll::no);
  EXPECT_EQ(offset(), 0) << "tab 2 is fully in view";
  // Moving to the tab already selected still scrolls when the pager says yes.
  strip->moveTo(2, false, SwipeDirection::none, PagerScroll::yes);
  EXPECT_EQ(offset(), 98);
  strip->setContentOffset({0, 0});
  // Tab 4 starts at 408, past the visible 320. Centring it would need 298, but the content is 516
  // wide, so the offset stops at 516 - 320 = 196.
  strip->moveTo(4, false, SwipeDirection::none, PagerScroll::no);
  EXPECT_EQ(offset(), 196) << "tab 4 starts beyond the visible width";
}

TEST_F(TabStripTest, ContentNoWiderThanTheStripNeverScrolls) {
  // The content is 3 * 80 + 16 = 256 wide, so the furthest offset would come out as -64 unless it
  // is held at 0.
  useTabs({80, 80, 80});
  for (int index : {0, 1, 2}) {
    strip->moveTo(index, false, SwipeDirection::none, PagerScroll::yes);
    EXPECT_EQ(offset(), 0);
  }
  strip->move(0, 2, 0.7, PagerScroll::yes);
  EXPECT_EQ(offset(), 0);
}

TEST_F(TabStripTest, AFractionMovesTheIndicatorAndTheSelectionPassesHalfway) {
  useTabs({100, 140, 100, 100, 100});
  const struct {
    int from, to;
    double fraction;
    int selected;
    double x, width;
  } cases[] = {
      {1, 2, 0.5, 1, 108 + 140 * 0.5, 140 - 40 * 0.5},
      {1, 2, 0.51, 2, 108 + 140 * 0.51, 140 - 40 * 0.51},
      {0, 1, 0.25, 0, 8 + 100 * 0.25, 100 + 40 * 0.25},
      // Over-scrolling: a tab beyond either end, one tab width out, and the selection stays real.
      {0, -1, 0.6, 0, 8 - 100 * 0.6, 100},
      {4, 5, 0.6, 4, 448 + 100 * 0.6, 100},
  };
  for (const auto& c : cases) {
    strip->move(c.from, c.to, c.fraction, PagerScroll::yes);
    EXPECT_EQ(strip->selectedIndex, c.selected) << c.from << "->" << c.to << " at " << c.fraction;
    EXPECT_DOUBLE_EQ(bar().minX(), c.x);
    EXPECT_DOUBLE_EQ(bar().width(), c.width);
    EXPECT_EQ(bar().minY(), 7);
  }
}

TEST_F(TabStripTest, AFractionScrollsTheStripByTheSameShare) {
  useTabs({100, 100, 100, 100, 100});
  // From tab 1 (offset 0) to tab 2 (offset 98), a quarter of the way.
  strip->move(1, 2, 0.25, PagerScroll::yes);
  // Each tab's offset is held within the content before the two are blended. Centring tab 1 would
  // need -2, and blending from there would give 23 instead of 24.5.
  EXPECT_DOUBLE_EQ(offset(), 98 * 0.25);
}

TEST_F(TabStripTest, AnAnimatedMoveLandsOnTheTab) {
  useTabs({100, 100, 100, 100, 100});
  strip->moveTo(3, true, SwipeDirection::left, PagerScroll::yes);
  // The animated move has to finish before the final frame and offset are read.
  drainMain();
  EXPECT_EQ(bar(), (ui::Rect{308, 7, 100, 30}));
  // Centring tab 3 would need 358 - 160 = 198, just past the furthest offset of 196.
  EXPECT_EQ(offset(), 196);
}

TEST_F(TabStripTest, ALiteralTabDescriptionNamesAndReadsOutButStandsForNoService) {
  const auto literal = searchkit::IndicatorInfo::stringLiteral("Mail");
  EXPECT_EQ(literal.title, "Mail");
  EXPECT_EQ(literal.accessibilityLabel, "Mail");
  EXPECT_FALSE(literal.serviceName);
  // Built from a title and a service, a tab gets no separate accessibility label, whereas the
  // literal form reuses its title as one.
  const searchkit::IndicatorInfo tab("Mail", "quillos");
  EXPECT_FALSE(tab.accessibilityLabel);
}

}  // namespace
}  // namespace searchkittest
