/*
 * Checks a flow layout sized by its delegate, a bottom drawer inside a tab bar controller, typed
 * data from an item provider, and the application-wide records of activities and opened addresses.
 * Layout tests compare frames with numbers worked out from the sizes they handed in. The current
 * activity is state shared between tests, so the fixture's destructor resets it and a test can
 * start by expecting none.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/URL.h"
#include "platform/foundation/UserActivity.h"
#include "platform/ui/Application.h"
#include "platform/ui/BottomDrawerViewController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/DragAndDrop.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

namespace ui = platform::ui;

class SizedTiles : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
 public:
  int numberOfItems(ui::CollectionView&, int) override { return 4; }
  std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, const ui::IndexPath& at) override {
    return view.dequeueReusableCell("tile", at);
  }
  std::optional<ui::Size> sizeForItem(ui::CollectionView& view, const ui::IndexPath& at) override {
    // Items whose number divides by 3 take the whole width and the others half of it: in a grid
    // 300 wide, items 0 and 3 are 300 wide and items 1 and 2 are 150.
    return ui::Size{at.item() % 3 == 0 ? view.bounds().width() : view.bounds().width() / 2, 100};
  }
};

class UiDrawerAndDrag : public uitest::UiFixture {
 protected:
  ~UiDrawerAndDrag() override { platform::UserActivity::resetCurrent(); }
};

TEST_F(UiDrawerAndDrag, AFlowLayoutPlacesItemsByTheSizesItsDelegateGives) {
  auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
  // Without spacing two halves of 150 fill a line of 300 exactly; a gap between them would push
  // item 2 onto a line of its own.
  layout->minimumLineSpacing = 0;
  layout->minimumInteritemSpacing = 0;
  auto grid = std::make_shared<ui::CollectionView>(ui::Rect{0, 0, 300, 600}, layout);
  grid->registerCell("tile", [] { return std::make_shared<ui::CollectionViewCell>("tile"); });
  const auto tiles = std::make_shared<SizedTiles>();
  grid->setDataSource(tiles);
  grid->setDelegate(tiles);
  grid->reloadData();
  grid->layoutIfNeeded();
  // Items 1 and 2 share the line at y 100 and item 3 opens the next at 200, so three lines of 100
  // give the content height of 300 checked at the end.
  const ui::Rect expected[] = {{0, 0, 300, 100}, {0, 100, 150, 100}, {150, 100, 150, 100}, {0, 200, 300, 100}};
  for (int item = 0; item < 4; ++item) {
    const auto cell = grid->cellForItem(ui::IndexPath::forItem(item, 0));
    ASSERT_TRUE(cell) << item;
    EXPECT_EQ(cell->frame(), expected[item]) << item;
  }
  EXPECT_EQ(grid->contentSize().height, 300);
}

class DrawerScreen : public ui::ViewController, public ui::BottomDrawerDelegate {
 public:
  std::vector<ui::DrawerPosition> supportedDrawerPositions() override {
    // Leaves out partiallyRevealed, so that the test can ask for a position the drawer does not
    // allow.
    return {ui::DrawerPosition::collapsed, ui::DrawerPosition::open};
  }
  double collapsedDrawerHeight(double) override { return 120; }
};

TEST_F(UiDrawerAndDrag, TheDrawerKeepsToItsAllowedPositionsAboveTheTabBar) {
  auto drawer = std::make_shared<DrawerScreen>();
  auto container = std::make_shared<ui::BottomDrawerViewController>(std::make_shared<ui::ViewController>(), drawer);
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({container}, false);
  showInKeyWindow(tabs);
  drainMain();
  EXPECT_EQ(container->drawerDelegate(), drawer);
  // The drawer must end where the tab bar starts, so the bar's height is taken off. The same
  // number is the open drawer's height, as it then fills all the space above the bar.
  const double bottom = container->view()->bounds().height() - tabs->tabBar()->frame().height();
  EXPECT_EQ(drawer->view()->frame().maxY(), bottom);
  EXPECT_EQ(drawer->view()->frame().height(), 120);
  container->setDrawerPosition(ui::DrawerPosition::partiallyRevealed);
  EXPECT_EQ(container->drawerPosition(), ui::DrawerPosition::collapsed) << "not allowed by the drawer";
  container->setDrawerPosition(ui::DrawerPosition::open);
  EXPECT_EQ(drawer->view()->frame().height(), bottom);
}

TEST_F(UiDrawerAndDrag, AnItemProviderAnswersOnlyForItsTypes) {
  ui::ItemProvider provider;
  provider.registerDataRepresentation(ui::kPlainTextTypeIdentifier, ui::ItemProviderVisibility::all,
                                      [](auto completion) { completion(platform::dataFromString("Mail")); });
  std::optional<platform::Data> text;
  // Starts with a value on purpose: it ends up empty only if the callback ran and passed nothing,
  // while an optional that began empty would also pass if the callback never came.
  std::optional<platform::Data> image = platform::Data{};
  provider.loadData(ui::kPlainTextTypeIdentifier, [&](auto data) { text = data; });
  provider.loadData("public.png", [&](auto data) { image = data; });
  // Read straight after the calls, so both loads have to complete before they return.
  EXPECT_EQ(text, platform::dataFromString("Mail"));
  EXPECT_FALSE(image);
  EXPECT_EQ(provider.visibility(ui::kPlainTextTypeIdentifier), ui::ItemProviderVisibility::all);
  EXPECT_FALSE(provider.visibility("public.png"));
}

TEST_F(UiDrawerAndDrag, TheLastActivityMadeCurrentIsTheSystemsAndEveryOpenRequestIsKept) {
  // Holds only because the fixture resets the activity after each of its tests.
  EXPECT_FALSE(platform::UserActivity::current());
  auto first = std::make_shared<platform::UserActivity>("one");
  auto second = std::make_shared<platform::UserActivity>("two");
  first->becomeCurrent();
  second->becomeCurrent();
  EXPECT_EQ(platform::UserActivity::current(), second);

  auto& application = ui::Application::shared();
  // The request for this address is kept in the list of requests but does not count as opened,
  // hence two requests and one opened address below.
  application.open(*platform::URL::make("nothing://here"), nlohmann::json::object());
  application.open(*platform::URL::make("https://kelo.test"), nlohmann::json::object());
  ASSERT_EQ(application.openRequests().size(), 2u);
  EXPECT_EQ(application.openRequests().front().absoluteString(), "nothing://here");
  EXPECT_EQ(application.openedURLs().size(), 1u);
}

}  // namespace
