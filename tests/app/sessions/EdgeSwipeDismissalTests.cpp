/*
 * Drives the interactive dismissal of a presented screen by feeding pan states to the list's own
 * recognizer, or by handing a pan to the gesture handler, and then checks whether the screen has
 * gone. A drag is a list of steps, and the main queue is drained after each one so that the next
 * meets settled state. The table pins down where the threshold lies. The single tests cover
 * progress between steps, dismissals without a drag, and the launcher as transitioning delegate.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/DismissAnimator.h"
#include "app/EdgeSwipeDismissal.h"
#include "app/PVLauncherViewController.h"
#include "app/PVSessionListViewController.h"
#include "app/PercentDrivenInteractor.h"
#include "platform/ui/AnimationLog.h"
#include "platform/ui/Application.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewControllerTransitioningDelegate.h"
#include "tests/app/services/ServicesFixture.h"

namespace servicestest {
namespace {

using keyvant::PercentDrivenInteractor;
using keyvant::PVSessionListViewController;
namespace ui = platform::ui;
using State = ui::GestureRecognizerState;

// The translation is a share of the view's height, not points: 0.31 on a view 800 high becomes
// 248. Steps that leave it out report 0, so an ended step says nothing about how far the drag had
// come.
struct DragStep {
  State state;
  double translation = 0;
};

struct DragCase {
  const char* name;
  std::vector<DragStep> steps;
  bool dismissed;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages.
void PrintTo(const DragCase& each, std::ostream* out) { *out << each.name; }

// The sessions list presented on a system before 13, where it drags itself down with its own pan.
class EdgeSwipeFixture : public ServicesFixture {
 protected:
  // The version has to be in place before a list is created and presented, or presentList() would
  // find no recognizer in edge. The device is edited as a copy, so it takes effect only once it is
  // set again.
  EdgeSwipeFixture() {
    auto device = ui::Application::shared().device();
    device.systemVersion = "12.4";
    ui::Application::shared().setDevice(device);
  }

  std::shared_ptr<PVSessionListViewController> presentList() {
    auto list = std::make_shared<PVSessionListViewController>();
    root->present(list, false);
    drainMain();
    // A fatal assertion cannot be used in a function that returns a value, hence EXPECT here.
    // drag() dereferences edge and relies on it.
    EXPECT_TRUE(list->edge);
    return list;
  }

  void drag(PVSessionListViewController& list, const std::vector<DragStep>& steps) {
    // Read once, so that each share in the drag refers to the same length.
    const double height = list.view()->bounds().height();
    for (const auto& step : steps) {
      // The translation goes in before the state, so that whatever the state change sets off reads
      // this step's movement and not the previous one's.
      list.edge->setTranslation({0, step.translation * height});
      list.edge->setState(step.state);
      drainMain();
    }
  }

  // A button's dismissal ran the slide-down: the view went a full screen down in 0.6 s.
  static void expectSlidDown(const std::shared_ptr<ui::View>& fromView) {
    const auto screen = ui::Application::shared().screenBounds();
    EXPECT_EQ(fromView->frame(), (ui::Rect{0, screen.height(), screen.width(), screen.height()}));
    bool slid = false;
    // One matching record is enough. The log is shared and keeps earlier animations, so a caller
    // clears it just before the dismissal it wants to judge.
    for (const auto& record : ui::AnimationLog::shared().records()) slid = slid || record.duration == 0.6;
    EXPECT_TRUE(slid);
  }
};

class DragTable : public EdgeSwipeFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTable, FinishesOnlyPastThirtyPercent) {
  const auto list = presentList();
  const auto frame = list->view()->frame();
  drag(*list, GetParam().steps);
  // Holds for finished and cancelled drags alike: once the drag is over, the interactor must not
  // still count as started.
  EXPECT_FALSE(list->dismissInteractor->hasStarted);
  EXPECT_EQ(root->presentedViewController() == nullptr, GetParam().dismissed);
  EXPECT_EQ(root->view()->window(), window) << "the screen below stays in the window";
  if (!GetParam().dismissed) {
    // A drag that falls short must put the view back exactly where it lay before.
    EXPECT_EQ(list->view()->frame(), frame);
  }
}

// The ended steps carry translation 0, yet PastThreshold dismisses, so the decision comes from the
// last changed step. BackBeforeRelease shows the same from the other side: 0.6 would finish, but
// the later 0.2 overrules it. The limit itself is not enough, since 0.3 stays and 0.31 goes.
// Cancelling wins over any distance, even 0.9.
INSTANTIATE_TEST_SUITE_P(
    EdgeSwipe, DragTable,
    ::testing::Values(
        DragCase{"PastThreshold", {{State::began}, {State::changed, 0.31}, {State::ended}}, true},
        DragCase{"ExactlyThreshold", {{State::began}, {State::changed, 0.3}, {State::ended}}, false},
        DragCase{"BackBeforeRelease", {{State::began}, {State::changed, 0.6}, {State::changed, 0.2}, {State::ended}}, false},
        DragCase{"Upwards", {{State::began}, {State::changed, -0.5}, {State::ended}}, false},
        DragCase{"BeyondTheScreen", {{State::began}, {State::changed, 1.7}, {State::ended}}, true},
        DragCase{"Cancelled", {{State::began}, {State::changed, 0.9}, {State::cancelled}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EdgeSwipeFixture, ADragWithoutChangeDoesNotInheritTheLastDecision) {
  const auto list = presentList();
  // A drag that ends far down, but is cancelled by the system, leaves the screen and the flag set.
  drag(*list, {{State::began}, {State::changed, 0.9}, {State::cancelled}});
  ASSERT_TRUE(root->presentedViewController());
  // No changed step recomputes the decision here, so the screen would go if the flag left by 0.9
  // outlived the new start.
  drag(*list, {{State::began}, {State::ended}});
  EXPECT_TRUE(root->presentedViewController());
  EXPECT_FALSE(list->dismissInteractor->shouldFinish);
}

TEST_F(EdgeSwipeFixture, ProgressIsClampedAndFollowsTheLastChange) {
  const auto list = presentList();
  // The drag is left open on purpose, and the next call continues the same interaction. 1.5 is cut
  // to 1.0, and later -0.2 is raised to 0.0, which also takes back the decision to finish.
  drag(*list, {{State::began}, {State::changed, 1.5}});
  EXPECT_EQ(list->dismissInteractor->percentComplete(), 1.0);
  EXPECT_TRUE(list->dismissInteractor->shouldFinish);
  drag(*list, {{State::changed, -0.2}});
  EXPECT_EQ(list->dismissInteractor->percentComplete(), 0.0);
  EXPECT_FALSE(list->dismissInteractor->shouldFinish);
  // The interaction holds the screen until the drag ends.
  drag(*list, {{State::cancelled}});
}

TEST_F(EdgeSwipeFixture, AButtonDismissalSlidesTheScreenDownAFullScreenInSixTenths) {
  const auto list = presentList();
  // Drops what was logged up to here, so that a 0.6 s record can only come from this dismissal.
  ui::AnimationLog::shared().clear();
  // Held from before the dismissal, because its final frame is read after the screen has gone.
  const auto fromView = list->view();
  list->dismiss(true);
  drainMain();
  EXPECT_FALSE(root->presentedViewController());
  expectSlidDown(fromView);
  EXPECT_EQ(root->view()->window(), window);
}

// The launcher keeps an interactor from its creation and gives the same two answers as the list:
// a new slide-down for every dismissal, and its interactor only while a drag is on.
TEST_F(EdgeSwipeFixture, TheLauncherAnswersAsTheListDoes) {
  const auto launcher = std::make_shared<keyvant::PVLauncherViewController>();
  ASSERT_TRUE(launcher->interactor);
  const auto first = launcher->dismissalAnimationController(launcher);
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::DismissAnimator>(first));
  EXPECT_NE(launcher->dismissalAnimationController(launcher), first);
  // Without a drag the answer is null, which lets the animation run by itself.
  EXPECT_FALSE(launcher->dismissalInteractionController(first));

  // A button's dismissal of a screen the launcher answers for runs the slide-down alone.
  const auto closed = std::make_shared<ui::ViewController>();
  closed->setTransitioningDelegate(launcher);
  root->present(closed, false);
  drainMain();
  ASSERT_EQ(root->presentedViewController(), closed);
  ui::AnimationLog::shared().clear();
  closed->dismiss(true);
  drainMain();
  EXPECT_FALSE(root->presentedViewController());
  expectSlidDown(closed->view());

  // A drag of the launcher's interactor takes such a screen away once past the threshold.
  const auto dragged = std::make_shared<ui::ViewController>();
  dragged->setTransitioningDelegate(launcher);
  root->present(dragged, false);
  drainMain();
  ASSERT_EQ(root->presentedViewController(), dragged);
  // This recognizer is not attached to a view, so the handler is called by hand after each change
  // of state.
  ui::PanGestureRecognizer pan;
  const double height = dragged->view()->bounds().height();
  for (const auto& [state, share] : {std::pair{State::began, 0.0}, std::pair{State::changed, 0.5}}) {
    pan.setTranslation({0, share * height});
    pan.setState(state);
    keyvant::EdgeSwipeDismissal::handleScreenEdgeGesture(launcher->interactor, pan, *dragged);
    drainMain();
  }
  // Asked between the change and the release, the only stretch in which the launcher hands out its
  // interactor.
  EXPECT_EQ(launcher->dismissalInteractionController(first), launcher->interactor);
  // The translation still stands at half the height, past the 0.3 limit, so this release finishes
  // the dismissal.
  pan.setState(State::ended);
  keyvant::EdgeSwipeDismissal::handleScreenEdgeGesture(launcher->interactor, pan, *dragged);
  drainMain();
  EXPECT_FALSE(root->presentedViewController());
  EXPECT_FALSE(launcher->dismissalInteractionController(first));
}

}  // namespace
}  // namespace servicestest
