/*
 * Drives the service reorder grid as a user would and compares its lists with the tiles on
 * display. A test first seeds the account's stored lists, then opens the grid, which pushes it on
 * the fixture's navigation stack and drains the main queue, so the tiles can be read straight
 * away. Moves go through the grid's press gesture, either state by state or through the screen
 * driver. Stored preferences and a static flag of the results view model are the state shared with
 * the grid, so the order of seeding, opening and leaving matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/Settings/ServiceReorderCollectionViewCell.h"
#include "search_ui/Settings/ServiceReorderViewController.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Views/KSLabel.h"
#include "tests/search_ui/ServiceSettingsFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::ServiceReorderViewController;

class ServiceReorderGrid : public ServiceSettingsFixture {
 protected:
  // Seed before calling this: the tests expect the lists stored at this point to be on show when
  // it returns, since push lays out the window and drains the main queue.
  std::shared_ptr<ServiceReorderViewController> open() {
    auto grid = std::make_shared<ServiceReorderViewController>();
    push(grid);
    return grid;
  }
  // The services the tiles show, in order.
  static Services tiles(ServiceReorderViewController& grid) {
    // Read from the collection view's cells and not from the controller, so a data source that
    // disagrees with selectedServices() is noticed. A cell of another class or without a service
    // name becomes "?", which fails the comparison with a readable list instead of dereferencing
    // null.
    Services shown;
    auto collection = grid.collectionView();
    for (int item = 0; item < collection->numberOfItems(0); ++item) {
      auto tile = std::dynamic_pointer_cast<searchkit::ServiceReorderCollectionViewCell>(
          collection->cellForItem(ui::IndexPath::forItem(item, 0)));
      shown.push_back(tile && tile->serviceName() ? *tile->serviceName() : "?");
    }
    return shown;
  }
};

TEST_F(ServiceReorderGrid, LoadingLeavesOutEveryAllAndMarksTheEndOfTheRemovedServices) {
  // In the first case both "all" entries go and the rest keep their order, leaving quillos and
  // jabbro. The removed list already ends in "Empty" and still shows a single one. The second case
  // has nothing left to show, yet the removed section holds its "Empty" entry.
  const struct {
    const char* label;
    std::optional<Services> ordered;
    std::optional<Services> removed;
    Services shown;
    Services nonSelected;
  } cases[] = {
      {"all twice",
       Services{"all", "quillos", "all", "jabbro"},
       Services{"", "staffa", "Empty"},
       {"quillos", "jabbro"},
       {"staffa", "Empty"}},
      {"only all", Services{"all", "all"}, Services{}, {}, {"Empty"}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.label);
    seed(each.ordered, each.removed);
    auto grid = open();
    EXPECT_EQ(grid->selectedServices(), each.shown);
    EXPECT_EQ(tiles(*grid), each.shown);
    EXPECT_EQ(grid->nonSelectedServices(), each.nonSelected);
    // The end marker is the last item of section 1: two non-selected entries put it at item 1, and
    // "Empty" alone puts it at item 0.
    EXPECT_EQ(grid->getEmptyCellIndexpath(),
              ui::IndexPath::forItem(static_cast<int>(each.nonSelected.size()) - 1, 1));
    EXPECT_EQ(grid->title(), "App Order");
    // Pops the grid so that the next case opens a new one directly above the root.
    leave();
  }
}

TEST_F(ServiceReorderGrid, WithoutAStoredOrderOrAnIdThatIsANumberTheGridShowsTheAllTileAlone) {
  auto grid = open();
  EXPECT_EQ(tiles(*grid), Services{"all"});
  EXPECT_EQ(grid->nonSelectedServices(), Services{"Empty"});
  leave();

  seed(Services{"all", "quillos", "jabbro"}, Services{"staffa"});
  // The lists were seeded under the fixture's numeric account. After a start with "user-7" they
  // must not appear, and the grid falls back to what it shows with nothing stored.
  startKit("user-7");
  grid = open();
  EXPECT_EQ(tiles(*grid), Services{"all"});
  EXPECT_EQ(grid->nonSelectedServices(), Services{"Empty"});
}

TEST_F(ServiceReorderGrid, ATouchMovesATileAtOnceAndOnlyTheEndOfThePressCommits) {
  seed(Services{"all", "quillos", "jabbro", "tribo"}, Services{});
  auto grid = open();
  const auto& press = grid->longPressGesture();
  ASSERT_TRUE(press);
  // With no minimum duration the drag can begin on touch down, without the usual long-press wait.
  EXPECT_EQ(press->minimumPressDuration(), 0);
  auto collection = grid->collectionView();
  // Touches are given in window coordinates, so the tile's centre is converted from the
  // collection's own. The frame is looked up at each call, because a move may have changed the
  // layout.
  const auto centre = [&](int item) {
    const auto frame = collection->layoutAttributesForItem(ui::IndexPath::forItem(item, 0))->frame;
    EXPECT_EQ(frame.size, (ui::Size{110, 110}));
    return collection->convertToWindow({frame.midX(), frame.midY()});
  };

  // A press between tiles starts nothing.
  ASSERT_TRUE(press->receiveTouch(collection, collection->convertToWindow({319, 5})));
  press->setState(ui::GestureRecognizerState::began);
  EXPECT_FALSE(grid->sourceIndexPath());
  EXPECT_FALSE(collection->interactiveMovementSource());

  // A press that is cancelled puts the tile back.
  ASSERT_TRUE(press->receiveTouch(collection, centre(0)));
  // The touch is placed first and the state set afterwards, since the grid looks up the tile under
  // the touch when the state changes.
  press->setState(ui::GestureRecognizerState::began);
  EXPECT_EQ(grid->sourceIndexPath(), ui::IndexPath::forItem(0, 0));
  ASSERT_TRUE(press->receiveTouch(collection, centre(2)));
  press->setState(ui::GestureRecognizerState::changed);
  EXPECT_EQ(collection->interactiveMovementTarget(), ui::IndexPath::forItem(2, 0));
  press->setState(ui::GestureRecognizerState::cancelled);
  EXPECT_FALSE(collection->interactiveMovementSource());
  // The target had already reached item 2, so an unchanged order shows that the cancel dropped the
  // pending move.
  EXPECT_EQ(tiles(*grid), (Services{"quillos", "jabbro", "tribo"}));

  // A press that ends drops the tile where it is.
  ASSERT_TRUE(driver.moveRow(ui::IndexPath::forItem(0, 0), ui::IndexPath::forItem(2, 0)));
  // The tile is taken out before it is put back: quillos leaves item 0, the other two shift down
  // to 0 and 1, and it lands at item 2.
  EXPECT_EQ(grid->selectedServices(), (Services{"jabbro", "tribo", "quillos"}));
  EXPECT_EQ(tiles(*grid), (Services{"jabbro", "tribo", "quillos"}));
  EXPECT_TRUE(driver.moveRow(searchkit::SearchKitUtil::getServiceDisplayName("quillos"),
                             ui::IndexPath::forItem(0, 0)));
  EXPECT_EQ(grid->selectedServices(), (Services{"quillos", "jabbro", "tribo"}));
  // The second move restored the starting order, so the leading "all", which the grid's own list
  // leaves out, tells the untouched stored list from one written back.
  EXPECT_EQ(joined(storedOrder()), "[all,quillos,jabbro,tribo]") << "the grid stores nothing";
}

TEST_F(ServiceReorderGrid, LeavingAsksForNewTabsAndClearsTheBackItemsTitle) {
  seed(Services{"all", "quillos", "jabbro"}, Services{});
  auto grid = open();
  EXPECT_FALSE(searchkit::SearchResultsViewModel::isViewControllersAltered);
  // Left for a screen above it, the grid's own item is the bar's back item.
  push(std::make_shared<ui::ViewController>());
  EXPECT_TRUE(searchkit::SearchResultsViewModel::isViewControllersAltered);
  EXPECT_EQ(grid->navigationItem().title(), "");
  // Reset by hand so the next check can show that coming back to the grid does not raise the flag;
  // popping the grid itself then raises it again.
  searchkit::SearchResultsViewModel::isViewControllersAltered = false;
  ASSERT_TRUE(driver.goBack());
  EXPECT_FALSE(searchkit::SearchResultsViewModel::isViewControllersAltered);
  leave();
  EXPECT_TRUE(searchkit::SearchResultsViewModel::isViewControllersAltered) << "each time it disappears";
}

TEST_F(ServiceReorderGrid, AReusedTileShowsOnlyTheIconOfItsCurrentService) {
  auto views = searchkit::ServiceReorderCollectionViewCell::nib().instantiate();
  auto tile = std::dynamic_pointer_cast<searchkit::ServiceReorderCollectionViewCell>(views.front());
  ASSERT_TRUE(tile);
  auto holder = tile->serviceImageView();
  tile->setServiceName("quillos");
  ASSERT_EQ(holder->subviews().size(), 1U);
  // Kept past the reuse so that the icon made for the next service can be told from this one.
  const auto quilloIcon = holder->subviews().front();
  EXPECT_EQ(quilloIcon->frame().size, (ui::Size{60, 60}));
  EXPECT_EQ(tile->serviceNameLabel()->text(), searchkit::SearchKitUtil::getServiceDisplayName("quillos"));
  tile->prepareForReuse();
  EXPECT_TRUE(holder->subviews().empty());
  tile->setServiceName("jabbro");
  ASSERT_EQ(holder->subviews().size(), 1U);
  EXPECT_NE(holder->subviews().front(), quilloIcon);
  // No display name leaves the label as setServiceName filled it, rather than blanking it.
  tile->setDisplayName(std::nullopt);
  EXPECT_EQ(tile->serviceNameLabel()->text(), searchkit::SearchKitUtil::getServiceDisplayName("jabbro"));
}

}  // namespace
}  // namespace searchkittest
