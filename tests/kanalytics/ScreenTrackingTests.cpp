/*
 * Shows view controllers in a window and checks which of them the SDK records as screens. Loading
 * the hooks makes appearing controllers report themselves; the tests then run the main queue,
 * settle the SDK and read the screen queue as pairs of name and closed flag. The cases cover
 * navigation stacks, embedded children, pagers and split views, where the record must name the
 * screen the user sees and not the container around it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAScreenObject.h"
#include "KAnalytics/common/UIViewControllerTrackable.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/kanalytics/AnalyticsFixture.h"

namespace {

// The classes are empty because the recorded name is that of the class. Each gives the tests
// another name to look for.
class Home : public platform::ui::ViewController {};
class Detail : public platform::ui::ViewController {};
class Badge : public platform::ui::ViewController {};

// Screens of the host app in a navigation stack on the key window, with the hooks loaded.
class ScreenTrackingTest : public kanalyticstest::AnalyticsFixture {
 protected:
  // The hooks must be in place before a controller appears, or its appearance would go unnoticed.
  ScreenTrackingTest() { kanalytics::UIViewControllerTrackable::load(); }
  ~ScreenTrackingTest() override {
    // The application object is shared by the whole process. Resetting it keeps the window and the
    // device of one test, such as a pad, from reaching the next.
    window.reset();
    platform::ui::Application::shared().reset();
  }

  // The screen goes inside a navigation controller, so each test using this also checks that the
  // container gets no record of its own.
  void show(const std::shared_ptr<platform::ui::ViewController>& root) {
    navigation = platform::ui::NavigationController::withRootViewController(root);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    // Appearance work is queued on the main queue. Running it here closes one step before the next
    // begins, so the records follow the order of the calls.
    drainMain();
  }
  void push(const std::shared_ptr<platform::ui::ViewController>& screen) {
    navigation->pushViewController(screen, true);
    drainMain();
  }
  // The screen records: name, and whether closed.
  std::vector<std::pair<std::string, bool>> screens() {
    settle();
    std::vector<std::pair<std::string, bool>> names;
    for (const auto& record : queue()->queue(kanalytics::kKAScreens)) {
      // The static cast relies on this queue holding nothing but screen records.
      const auto screen = std::static_pointer_cast<kanalytics::KAScreenObject>(record);
      // A screen is open as long as its end time is 0, so true stands for closed.
      names.emplace_back(screen->screenName().value_or(""), screen->endTime() != 0);
    }
    return names;
  }

  std::shared_ptr<platform::ui::Window> window = std::make_shared<platform::ui::Window>();
  std::shared_ptr<platform::ui::NavigationController> navigation;
};

TEST_F(ScreenTrackingTest, APushedScreenIsRecordedAndClosesTheOneBelowButNotTheContainer) {
  show(std::make_shared<Home>());
  push(std::make_shared<Detail>());
  // Going back makes a new record instead of reopening the old one. Showing Home opens the first,
  // pushing Detail closes it and opens the second, and popping closes that and opens a third,
  // again for Home.
  navigation->popViewController(true);
  drainMain();
  EXPECT_EQ(screens(), (std::vector<std::pair<std::string, bool>>{{"Home", true}, {"Detail", true}, {"Home", false}}));
}

// The user sees the screen a screen embeds: that one is recorded, the one around it is not.
TEST_F(ScreenTrackingTest, AnEmbeddedChildIsRecordedInsteadOfTheScreenAroundIt) {
  const auto home = std::make_shared<Home>();
  // The child is added before the window shows its parent, so both are there when the screen to
  // record is chosen.
  home->addChild(std::make_shared<Badge>());
  show(home);
  EXPECT_EQ(screens(), (std::vector<std::pair<std::string, bool>>{{"Badge", false}}));
}

// A pager keeps the page beside the one shown as its child too: the page in sight is recorded.
TEST_F(ScreenTrackingTest, OfAPagersPagesTheOneInSightIsRecorded) {
  const auto home = std::make_shared<Home>();
  const auto pager = std::make_shared<platform::ui::ViewController>();
  home->addChild(pager);
  home->view()->addSubview(pager->view());
  const auto width = pager->view()->bounds().width();
  const auto height = pager->view()->bounds().height();
  const auto shown = std::make_shared<Detail>();
  const auto beside = std::make_shared<Badge>();
  // Both pages are children of the pager with views in its view, so only their position tells them
  // apart. Detail starts at 0 and fills the pager, while Badge starts at its full width, just
  // outside its bounds.
  for (const auto& [page, x] : {std::pair<std::shared_ptr<platform::ui::ViewController>, double>{shown, 0},
                                {beside, width}}) {
    pager->addChild(page);
    page->view()->setFrame({x, 0, width, height});
    pager->view()->addSubview(page->view());
  }
  // The page in sight is two levels down, in the pager inside Home, so the search has to go
  // through both.
  show(home);
  EXPECT_EQ(screens(), (std::vector<std::pair<std::string, bool>>{{"Detail", false}}));
}

// A split view on top is recorded by the screen in its last column, never as a screen of its own:
// on a phone, where it folds into its primary column, that column's screen; on a pad, the detail,
// also inside a navigation and when the detail is replaced.
struct SplitCase {
  const char* name;
  platform::ui::UserInterfaceIdiom idiom;
  bool detailInNavigation;
  // Asks for the detail to be swapped once the split view is on screen, which should close one
  // record and open another.
  bool replaceDetail;
  std::vector<std::pair<std::string, bool>> recorded;
};

class SplitViewTrackingTest : public ScreenTrackingTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitViewTrackingTest, ASplitViewOnTopIsRecordedByTheScreenInItsLastColumn) {
  const auto& c = GetParam();
  auto device = platform::ui::Application::shared().device();
  // The device is changed and set before the split view is shown, since the idiom decides whether
  // it folds into one column.
  device.idiom = c.idiom;
  if (c.idiom == platform::ui::UserInterfaceIdiom::pad) device.screenSize = {1024, 768};
  platform::ui::Application::shared().setDevice(device);
  // A window of this device's screen.
  window = std::make_shared<platform::ui::Window>();
  std::shared_ptr<platform::ui::ViewController> detail = std::make_shared<Detail>();
  // Wraps the detail in a navigation controller. The expected record is still Detail, not the
  // wrapper.
  if (c.detailInNavigation) detail = platform::ui::NavigationController::withRootViewController(detail);
  auto split = std::make_shared<platform::ui::SplitViewController>();
  split->setViewControllers({std::make_shared<Home>(), detail});
  window->setRootViewController(split);
  window->makeKeyAndVisible();
  drainMain();
  if (c.replaceDetail) {
    // The new detail also comes inside a navigation controller, and the record must name the Badge
    // in it.
    split->showDetailViewController(platform::ui::NavigationController::withRootViewController(std::make_shared<Badge>()));
    drainMain();
  }
  EXPECT_EQ(screens(), c.recorded);
}

// With the same two columns, the phone expects Home, the primary column, and the pad expects
// Detail. After the swap the pad has Detail closed and Badge open, with no record for Home in any
// pad case.
INSTANTIATE_TEST_SUITE_P(
    Columns, SplitViewTrackingTest,
    ::testing::Values(SplitCase{"Phone", platform::ui::UserInterfaceIdiom::phone, false, false, {{"Home", false}}},
                      SplitCase{"Pad", platform::ui::UserInterfaceIdiom::pad, false, false, {{"Detail", false}}},
                      SplitCase{"PadNavigation", platform::ui::UserInterfaceIdiom::pad, true, false, {{"Detail", false}}},
                      SplitCase{"PadDetailReplaced", platform::ui::UserInterfaceIdiom::pad, true, true,
                                {{"Detail", true}, {"Badge", false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A new screen must not be taken for the one below because their names match. The first record is
// closed and a second is opened.
TEST_F(ScreenTrackingTest, TwoScreensOfOneClassAreBothRecorded) {
  show(std::make_shared<Detail>());
  push(std::make_shared<Detail>());
  EXPECT_EQ(screens(), (std::vector<std::pair<std::string, bool>>{{"Detail", true}, {"Detail", false}}));
}

TEST_F(ScreenTrackingTest, NothingIsRecordedInTheBackgroundOrWithoutConsent) {
  auto& application = platform::ui::Application::shared();
  application.launch(nlohmann::json::object());
  // The two conditions are tried one at a time: first in the background with tracking still on,
  // then in the foreground with tracking turned off.
  application.enterBackground();
  show(std::make_shared<Home>());
  EXPECT_TRUE(screens().empty());
  application.enterForeground();
  // Turned off before the push, so the new screen appears while the app is in front and only the
  // missing consent can hold back its record.
  kanalytics::KAEngine::getInstance().enableTracking(false);
  push(std::make_shared<Detail>());
  EXPECT_TRUE(screens().empty());
}

}  // namespace
