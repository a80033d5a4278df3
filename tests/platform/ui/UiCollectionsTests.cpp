/*
 * Checks where the flow layout puts items, which items get cells, and how batch updates and taps
 * are answered. One object serves as data source and delegate: a test sets its counts, has the
 * view reload or update, and the view asks it for cells. Items are 100 by 50 in a view of 320 by
 * 110, so the expected frames can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui = platform::ui;
using ui::IndexPath;

namespace {

class Tiles : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
 public:
  int numberOfSections(ui::CollectionView&) override { return static_cast<int>(counts.size()); }
  int numberOfItems(ui::CollectionView&, int section) override {
    return counts[static_cast<std::size_t>(section)];
  }
  std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                      const IndexPath& at) override {
    auto cell = view.dequeueReusableCell("tile", at);
    // Puts the index path in the tag, so a test can tell which item a reused cell now shows:
    // section 1, item 2 gives 102.
    cell->setTag(at.section * 100 + at.item());
    return cell;
  }
  void didSelectItem(ui::CollectionView&, const IndexPath& at) override { selected.push_back(at); }

  std::vector<int> counts;
  std::vector<IndexPath> selected;
};

class UiCollections : public uitest::UiFixture {
 protected:
  UiCollections() {
    layout->itemSize = {100, 50};
    // `made` counts the cells built, not the cells handed out, so reuse shows as a count that
    // stays put.
    collection->registerCell("tile", [] {
      ++made;
      return std::make_shared<ui::CollectionViewCell>();
    });
    collection->setDataSource(tiles);
    collection->setDelegate(tiles);
  }

  // Static, so it outlives a single test: one that checks it must zero it first.
  static inline int made = 0;
  std::shared_ptr<Tiles> tiles = std::make_shared<Tiles>();
  std::shared_ptr<ui::CollectionViewFlowLayout> layout = std::make_shared<ui::CollectionViewFlowLayout>();
  std::shared_ptr<ui::CollectionView> collection =
      std::make_shared<ui::CollectionView>(ui::Rect(0, 0, 320, 110), layout);
};

// The gaps are 10 wide, so three items fit across 320 and seven take three lines: 3 * 50 + 2 * 10
// = 170. With insets, section 0 ends at 5 + 50 + 5 = 60, which puts the next item at 65.
// Horizontally, two items fill the height of 110, so item 3 is the second in column two.
TEST_F(UiCollections, TheFlowLayoutFillsLinesAcrossTheScrollDirection) {
  const struct {
    const char* label;
    ui::ScrollDirection direction;
    ui::EdgeInsets inset;
    std::vector<int> counts;
    IndexPath probe;
    ui::Rect frame;
    ui::Size content;
  } cases[] = {
      {"third item on the first line",
       ui::ScrollDirection::vertical,
       {},
       {7},
       {0, 2},
       {220, 0, 100, 50},
       {320, 170}},
      {"fourth item wraps", ui::ScrollDirection::vertical, {}, {7}, {0, 3}, {0, 60, 100, 50}, {320, 170}},
      {"a section starts a new line",
       ui::ScrollDirection::vertical,
       {5, 0, 5, 0},
       {1, 1},
       {1, 0},
       {0, 65, 100, 50},
       {320, 120}},
      {"horizontal lines run down",
       ui::ScrollDirection::horizontal,
       {},
       {5},
       {0, 3},
       {110, 60, 100, 50},
       {320, 110}},
  };
  for (const auto& [label, direction, inset, counts, probe, frame, content] : cases) {
    layout->scrollDirection = direction;
    layout->sectionInset = inset;
    ui::Size size;
    auto frames = layout->itemFrames(counts, {320, 110}, size);
    EXPECT_EQ(frames[static_cast<std::size_t>(probe.section)][static_cast<std::size_t>(probe.item())], frame)
        << label;
    EXPECT_EQ(size, content) << label;
  }
}

TEST_F(UiCollections, OnlyVisibleItemsHaveCellsAndScrollingReusesThem) {
  made = 0;
  tiles->counts = {12};
  collection->reloadData();
  // Lines start at 0, 60, 120 and 180; a height of 110 reaches the first two, three items each.
  EXPECT_EQ(collection->indexPathsForVisibleItems().size(), 6U);
  EXPECT_EQ(collection->cellForItem({0, 6}), nullptr);
  EXPECT_EQ(collection->cellForItem({0, 4})->tag(), 4);

  collection->setContentOffset({0, 120});
  EXPECT_EQ(collection->cellForItem({0, 6})->tag(), 6);
  EXPECT_EQ(collection->cellForItem({0, 0}), nullptr);
  EXPECT_EQ(made, 6);
  // Content coordinates: y 185 is in the fourth line, items 9 to 11, and x 150 in its second
  // column.
  EXPECT_EQ(collection->indexPathForItem({150, 185}), (IndexPath{0, 10}));
  EXPECT_EQ(collection->indexPathForItem({105, 185}), std::nullopt) << "the spacing between items is no item";
}

TEST_F(UiCollections, BatchUpdatesReportWhetherTheyWereApplied) {
  tiles->counts = {3};
  collection->reloadData();
  std::vector<bool> finished;
  tiles->counts = {4};
  collection->performBatchUpdates(
      [&] {
        collection->insertItems({{0, 3}});
      },
      [&](bool done) { finished.push_back(done); });
  collection->performBatchUpdates(
      [&] {
        // The source still reports 4 items, but 4 less the deleted one is 3, so this update is
        // turned down.
        collection->deleteItems({{0, 0}});
      },
      [&](bool done) { finished.push_back(done); });
  // Completions arrive through the main queue, not within the call.
  EXPECT_TRUE(finished.empty());
  drainMain();
  EXPECT_EQ(finished, (std::vector<bool>{true, false}));
  EXPECT_TRUE(consoleMentions("the number of items in section 0 after the update (4)"));

  EXPECT_TRUE(collection->tapItem({0, 1}));
  EXPECT_EQ(tiles->selected, (std::vector<IndexPath>{{0, 1}}));
  EXPECT_EQ(collection->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 1}}));
}

}  // namespace
