/*
 * Checks the kit's navigation controllers, its bar and its split view against a simulated device.
 * Tests set the idiom and screen size on the shared application before building a controller,
 * because column widths and bar size are derived from them. Gestures are offered to the recogniser
 * as touches, and a push counts as running until the main queue is drained. The fixture resets the
 * application on both sides of a test, so a device chosen here does not leak into other tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/Window.h"
#include "search_ui/Callouts/NoPreViewVC.h"
#include "search_ui/Navigation/KSNavigationBar.h"
#include "search_ui/Navigation/KSNavigationController.h"
#include "search_ui/Navigation/KSSplitViewController.h"
#include "search_ui/Navigation/KSSplitViewUtil.h"
#include "search_ui/Navigation/SwipableNavigationController.h"
#include "search_ui/Utils/SplitViewControllerExtensions.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;

class NavigationAndSplitViewTest : public SearchKitFixture {
 protected:
  NavigationAndSplitViewTest() { ui::Application::shared().reset(); }
  ~NavigationAndSplitViewTest() override { ui::Application::shared().reset(); }

  // Changes a copy and hands it back whole, so the device's other properties keep their values.
  static void setDevice(ui::UserInterfaceIdiom idiom, ui::Size screen) {
    auto device = ui::Application::shared().device();
    device.idiom = idiom;
    device.screenSize = screen;
    ui::Application::shared().setDevice(device);
  }
  // Offered by the touch system: true when the recogniser was allowed to begin.
  static bool swipeBack(searchkit::SwipableNavigationController& navigation) {
    const auto& pop = navigation.interactivePopGestureRecognizer();
    if (!pop->receiveTouch(navigation.view(), {1, 300})) return false;
    pop->setState(ui::GestureRecognizerState::began);
    // Read back instead of assumed, since a recogniser that is refused does not keep the state it
    // was asked to take.
    const bool began = pop->state() == ui::GestureRecognizerState::began;
    // Ends the gesture, so the next call does not start with one still under way.
    pop->setState(ui::GestureRecognizerState::cancelled);
    return began;
  }

  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};

TEST_F(NavigationAndSplitViewTest, TheSwipeBackWaitsForAPushAndNeedsTwoScreens) {
  const auto navigation =
      searchkit::SwipableNavigationController::make(std::make_shared<ui::ViewController>());
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
  // The recogniser is switched off when the root has been shown, which happens during this drain.
  drainMain();
  EXPECT_EQ(navigation->delegate().get(), static_cast<ui::NavigationControllerDelegate*>(navigation.get()));
  EXPECT_FALSE(swipeBack(*navigation)) << "one screen";
  EXPECT_FALSE(navigation->interactivePopGestureRecognizer()->isEnabled())
      << "disabled once the root was shown";

  // The push is animated and the queue is not drained yet, so the next checks fall in the middle
  // of it.
  navigation->pushViewController(std::make_shared<ui::ViewController>(), true);
  EXPECT_TRUE(navigation->duringPushAnimation());
  EXPECT_FALSE(swipeBack(*navigation)) << "refused while the push runs";
  drainMain();
  EXPECT_FALSE(navigation->duringPushAnimation());
  EXPECT_TRUE(navigation->interactivePopGestureRecognizer()->isEnabled());
  EXPECT_TRUE(swipeBack(*navigation)) << "the same swipe once the screen shows";

  // A screen already on the stack is refused: no push runs, and the swipe stays allowed.
  navigation->pushViewController(navigation->topViewController(), true);
  // If the flag were raised for a refused push, nothing would lower it again and the swipe would
  // stay blocked.
  EXPECT_FALSE(navigation->duringPushAnimation());
  EXPECT_TRUE(swipeBack(*navigation));
}

struct RatioCase {
  double ratio;
  double expected;  // both column widths; the starting 384 when nothing changes
};

TEST_F(NavigationAndSplitViewTest, SplitRatiosOutsideZeroToOneChangeNothing) {
  setDevice(ui::UserInterfaceIdiom::pad, {1024, 768});
  // On a screen 1024 wide the width is ratio × 1024 − 1: 0.5 gives 511, 1 gives 1023 and 0 gives
  // −1. Both ends of the range are accepted. NaN compares false with everything, so the range
  // check must reject it as well.
  const std::vector<RatioCase> cases = {{0.5, 511}, {1, 1023}, {0, -1}, {1.5, 384}, {-0.1, 384}, {NAN, 384}};
  for (const auto& c : cases) {
    // A new controller for each row, so the widths start from 384 and 768 again.
    const auto split = searchkit::KSSplitViewController::make();
    EXPECT_EQ(split->minimumPrimaryColumnWidth(), 384) << "half the shorter side of 1024 × 768";
    EXPECT_EQ(split->maximumPrimaryColumnWidth(), 768);
    EXPECT_EQ(split->preferredDisplayMode(), ui::SplitViewDisplayMode::allVisible);
    searchkit::changeSplitScreenRatio(*split, c.ratio);
    EXPECT_EQ(split->minimumPrimaryColumnWidth(), c.expected) << c.ratio;
    // An accepted ratio sets both widths to the same value; a rejected one leaves the maximum at
    // its own start of 768.
    EXPECT_EQ(split->maximumPrimaryColumnWidth(), c.expected == 384 ? 768 : c.expected) << c.ratio;
  }
}

TEST_F(NavigationAndSplitViewTest, TheKitSplitDropsItsDetailWhenItCollapses) {
  const auto split = searchkit::KSSplitViewController::make();
  // Two controllers go in and one remains: on the device the reset leaves in place, the split is
  // collapsed.
  split->setViewControllers({std::make_shared<ui::ViewController>(), std::make_shared<ui::ViewController>()});
  EXPECT_TRUE(split->isCollapsed());
  EXPECT_EQ(split->viewControllers().size(), 1U);
  EXPECT_EQ(split->delegate().get(), static_cast<ui::SplitViewControllerDelegate*>(split.get()));
}

// The first row meets every condition, and each later row breaks exactly one, so a failure points
// at the condition concerned.
struct DetailCase {
  const char* name;
  ui::UserInterfaceIdiom idiom;
  bool inSplit;
  ui::SplitViewDisplayMode mode;
  bool shown;
};

TEST_F(NavigationAndSplitViewTest, TheNoPreviewDetailShowsOnlyOnAPadWithBothColumns) {
  const std::vector<DetailCase> cases = {
      {"pad, both columns", ui::UserInterfaceIdiom::pad, true, ui::SplitViewDisplayMode::allVisible, true},
      {"phone", ui::UserInterfaceIdiom::phone, true, ui::SplitViewDisplayMode::allVisible, false},
      {"outside a split", ui::UserInterfaceIdiom::pad, false, ui::SplitViewDisplayMode::allVisible, false},
      {"one column", ui::UserInterfaceIdiom::pad, true, ui::SplitViewDisplayMode::primaryHidden, false},
  };
  for (const auto& c : cases) {
    setDevice(c.idiom, {1024, 768});
    const auto split = std::make_shared<ui::SplitViewController>();
    const auto query = std::make_shared<ui::ViewController>();
    // Left out for "outside a split", so the query controller has no split view to show a detail
    // in.
    if (c.inSplit) split->setViewControllers({query});
    split->setPreferredDisplayMode(c.mode);
    searchkit::KSSplitViewUtil::ShowDetailVC(query, "No preview for this result");
    // Shown means query plus detail, 2; not shown leaves the query alone, 1, or an empty split, 0.
    // Fatal, because back() below needs an element.
    ASSERT_EQ(split->viewControllers().size(), c.shown ? 2U : (c.inSplit ? 1U : 0U)) << c.name;
    if (!c.shown) continue;
    // The placeholder is not the detail itself but the top screen of a navigation controller
    // wrapped around it.
    const auto navigation =
        std::dynamic_pointer_cast<ui::NavigationController>(split->viewControllers().back());
    ASSERT_TRUE(navigation);
    const auto placeholder =
        std::dynamic_pointer_cast<searchkit::NoPreViewVC>(navigation->topViewController());
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->message, "No preview for this result");
  }
}

TEST_F(NavigationAndSplitViewTest, TheKitBarFitsTheScreenWidthAtItsHeightAndCentresItsItems) {
  setDevice(ui::UserInterfaceIdiom::phone, {375, 667});
  const auto bar = searchkit::KSNavigationBar::make({0, 20, 320, 44});
  // The proposed size plays no part: a smaller and a larger one both give the screen width of 375
  // and a height of 60.
  EXPECT_EQ(bar->sizeThatFits({10, 10}), (ui::Size{375, 60}));
  EXPECT_EQ(bar->sizeThatFits({1000, 500}), (ui::Size{375, 60}));
  // Creation keeps the origin and the width of 320 and replaces the height of 44 with 100.
  EXPECT_EQ(bar->frame(), ui::Rect(0, 20, 320, 100));
  EXPECT_EQ(bar->backgroundColor(), ui::Color::green());
  EXPECT_EQ(bar->delegate().get(), static_cast<ui::NavigationBarDelegate*>(bar.get())) << "stand-alone";
  EXPECT_FALSE(bar->topItem());

  bar->navigationItemsOffset = {0, 10};
  const auto item = std::make_shared<ui::View>(ui::Rect{8, 0, 30, 20});
  bar->addSubview(item);
  // Called directly, as the bar is in no window here. Its y goes from 20 to 10. The item keeps its
  // centre x, 8 + 30 / 2 = 23, and its centre y becomes 10 + 100 / 2 = 60.
  bar->layoutSubviews();
  EXPECT_EQ(bar->frame(), ui::Rect(0, 10, 320, 100));
  EXPECT_EQ(item->center(), (ui::Point{23, 60})) << "on the bar's own centre line";

  // In a navigation controller the controller keeps answering for the bar.
  const auto managed = std::make_shared<searchkit::KSNavigationBar>();
  const auto navigation = std::make_shared<ui::NavigationController>(managed);
  navigation->setViewControllers({std::make_shared<ui::ViewController>()}, false);
  navigation->loadViewIfNeeded();
  // Run after the controller has taken the bar, to show that waking it still sets the height but
  // does not claim the delegate as a stand-alone bar does.
  managed->awakeFromNib();
  EXPECT_EQ(managed->delegate().get(), static_cast<ui::NavigationBarDelegate*>(navigation.get()));
  EXPECT_EQ(managed->frame().height(), 100);
  EXPECT_EQ(managed->backButtonTitle(), std::nullopt);
}

TEST_F(NavigationAndSplitViewTest, TheKitStackShowsTheResultsSearchBarAsItsTitle) {
  const auto navigation = std::make_shared<searchkit::KSNavigationController>();
  navigation->loadViewIfNeeded();
  // Compares the objects themselves, so a second search bar that merely looks the same would fail.
  EXPECT_EQ(navigation->navigationItem().titleView(), navigation->searchBar);
}

}  // namespace
}  // namespace searchkittest
