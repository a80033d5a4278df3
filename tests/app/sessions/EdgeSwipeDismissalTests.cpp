#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/DismissAnimator.h"
#include "app/EdgeSwipeDismissal.h"
#include "app/PercentDrivenInteractor.h"
#include "platform/ui/AnimationLog.h"
#include "platform/ui/Application.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewControllerTransitioningDelegate.h"
#include "tests/app/services/ServicesFixture.h"

namespace servicestest {
namespace {

using keyvant::EdgeSwipeDismissal;
using keyvant::PercentDrivenInteractor;
namespace ui = platform::ui;
using State = ui::GestureRecognizerState;

// A presented screen that dismisses itself by a drag, as the sessions list does.
class DraggedScreen : public ui::ViewController, public ui::ViewControllerTransitioningDelegate {
 public:
  std::shared_ptr<PercentDrivenInteractor> interactor = std::make_shared<PercentDrivenInteractor>();

  std::shared_ptr<ui::ViewControllerAnimatedTransitioning> dismissalAnimationController(
      const std::shared_ptr<ui::ViewController>&) override {
    return std::make_shared<keyvant::DismissAnimator>();
  }
  std::shared_ptr<ui::PercentDrivenInteractiveTransition> dismissalInteractionController(
      const std::shared_ptr<ui::ViewControllerAnimatedTransitioning>&) override {
    return interactor->hasStarted ? interactor : nullptr;
  }
};

struct DragStep {
  State state;
  double translation = 0;
};

struct DragCase {
  const char* name;
  std::vector<DragStep> steps;
  bool dismissed;
};

class EdgeSwipeFixture : public ServicesFixture {
 protected:
  std::shared_ptr<DraggedScreen> presentDragged() {
    auto dragged = std::make_shared<DraggedScreen>();
    dragged->setTransitioningDelegate(dragged);
    root->present(dragged, false);
    drainMain();
    return dragged;
  }

  void drag(DraggedScreen& dragged, const std::vector<DragStep>& steps) {
    ui::PanGestureRecognizer pan;
    const double height = dragged.view()->bounds().height();
    for (const auto& step : steps) {
      pan.setTranslation({0, step.translation * height});
      pan.setState(step.state);
      EdgeSwipeDismissal::handleScreenEdgeGesture(dragged.interactor, pan, dragged);
      drainMain();
    }
  }
};

class DragTable : public EdgeSwipeFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTable, FinishesOnlyPastThirtyPercent) {
  const auto dragged = presentDragged();
  const auto frame = dragged->view()->frame();
  drag(*dragged, GetParam().steps);
  EXPECT_FALSE(dragged->interactor->hasStarted);
  EXPECT_EQ(root->presentedViewController() == nullptr, GetParam().dismissed);
  if (!GetParam().dismissed) {
    EXPECT_EQ(dragged->view()->frame(), frame);
  }
}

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
  const auto dragged = presentDragged();
  // A drag that ends far down, but is cancelled by the system, leaves the screen and the flag set.
  drag(*dragged, {{State::began}, {State::changed, 0.9}, {State::cancelled}});
  ASSERT_TRUE(root->presentedViewController());
  drag(*dragged, {{State::began}, {State::ended}});
  EXPECT_TRUE(root->presentedViewController());
  EXPECT_FALSE(dragged->interactor->shouldFinish);
}

TEST_F(EdgeSwipeFixture, ProgressIsClampedAndFollowsTheLastChange) {
  const auto dragged = presentDragged();
  drag(*dragged, {{State::began}, {State::changed, 1.5}});
  EXPECT_EQ(dragged->interactor->percentComplete(), 1.0);
  EXPECT_TRUE(dragged->interactor->shouldFinish);
  drag(*dragged, {{State::changed, -0.2}});
  EXPECT_EQ(dragged->interactor->percentComplete(), 0.0);
  EXPECT_FALSE(dragged->interactor->shouldFinish);
  // The interaction holds the screen until the drag ends.
  drag(*dragged, {{State::cancelled}});
}

TEST_F(EdgeSwipeFixture, AButtonDismissalSlidesTheScreenDownAFullScreenInSixTenths) {
  const auto dragged = presentDragged();
  ui::AnimationLog::shared().clear();
  const auto fromView = dragged->view();
  dragged->dismiss(true);
  drainMain();
  EXPECT_FALSE(root->presentedViewController());
  const auto screen = ui::Application::shared().screenBounds();
  EXPECT_EQ(fromView->frame(), (ui::Rect{0, screen.height(), screen.width(), screen.height()}));
  bool slid = false;
  for (const auto& record : ui::AnimationLog::shared().records()) slid = slid || record.duration == 0.6;
  EXPECT_TRUE(slid);
}

}  // namespace
}  // namespace servicestest
