/*
 * Tests panels that slide up from the bottom edge over a dimmed background. SlideIn presents a
 * panel with the manager as its transitioning delegate, and the tests then read the resulting
 * presentation controller for the panel's frame, the dimming view and dismissal by tap. The
 * animator is also driven on its own through ManualTransition, which records completion, so that
 * the steps before and after the animation can be told apart. The expected numbers assume a
 * container of 390 by 844.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/BottomPresent.h"
#include "app/SlideInPresentationAnimator.h"
#include "app/SlideInPresentationController.h"
#include "app/SlideInPresentationManager.h"
#include "platform/ui/AnimationLog.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "tests/app/helpers/HelpersFixture.h"

namespace {

namespace ui = platform::ui;
using keyvant::SlideInPresentationAnimator;
using keyvant::SlideInPresentationController;

// A panel that knows its height.
class SizedPanel : public ui::ViewController, public keyvant::BottomPresent {
 public:
  explicit SizedPanel(double height) : height_(height) {}
  // Read through BottomPresent; a screen without that interface gets the default share of the
  // container instead.
  double contentViewHeight() override { return height_; }

 private:
  double height_;
};

class SlideIn : public helperstest::HelpersFixture {
 protected:
  // The delegate and the custom style have to be in place before present, since they decide which
  // presentation controller the panel gets. The presentation is animated, so drainMain must run
  // before the final frame is read.
  void presentPanel(const std::shared_ptr<ui::ViewController>& panel) {
    panel->setTransitioningDelegate(manager);
    panel->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    root->present(panel, true);
    drainMain();
  }
  // Null when the panel was presented by some other kind of controller, so a result also shows
  // that the manager was consulted.
  std::shared_ptr<SlideInPresentationController> slideIn(const ui::ViewController& panel) const {
    return std::dynamic_pointer_cast<SlideInPresentationController>(panel.presentationController());
  }

  // The presenting screen keeps the manager; the panel only knows it weakly.
  std::shared_ptr<keyvant::SlideInPresentationManager> manager =
      std::make_shared<keyvant::SlideInPresentationManager>();
};

// Without a height the test presents a plain ViewController, which does not implement
// BottomPresent.
struct PanelCase {
  const char* name;
  std::optional<double> height;
  ui::Rect frame;
};

class SlideInPanels : public SlideIn, public testing::WithParamInterface<PanelCase> {};

TEST_P(SlideInPanels, CoverTheBottomOfTheContainer) {
  const auto& panelCase = GetParam();
  std::shared_ptr<ui::ViewController> panel = panelCase.height
                                                  ? std::make_shared<SizedPanel>(*panelCase.height)
                                                  : std::make_shared<ui::ViewController>();
  presentPanel(panel);
  const auto controller = slideIn(*panel);
  ASSERT_TRUE(controller);
  // The frame on screen and the one the controller computes must agree.
  EXPECT_EQ(panel->view()->frame(), panelCase.frame);
  EXPECT_EQ(controller->frameOfPresentedViewInContainerView(), panelCase.frame);
  // The width is passed through from the parent size, here 300, and is not tied to the 390 of the
  // real container.
  EXPECT_EQ(controller->sizeForChildContentContainer(*panel, {300, 600}).width, 300);
}

// A panel of height 250 starts at 844 - 250 = 594. One asking for 2000 is cut to 756, leaving 88
// free at the top. A screen that gives no height takes two thirds of the container, about 562.7,
// and starts at about 281.3.
INSTANTIATE_TEST_SUITE_P(
    Panels, SlideInPanels,
    testing::Values(PanelCase{"SizedPanel", 250, {0, 594, 390, 250}},
                    // Taller than the screen: it stops short of the top, where a tap beside it lands.
                    PanelCase{"PanelPastTheScreen", 2000, {0, 88, 390, 844 - 88}},
                    PanelCase{"OtherScreen", std::nullopt, {0, 844 - 844.0 * 2 / 3, 390, 844.0 * 2 / 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlideIn, DimsEverythingBelowThePanel) {
  auto panel = std::make_shared<SizedPanel>(200);
  presentPanel(panel);
  const auto controller = slideIn(*panel);
  const auto container = controller->containerView();
  ASSERT_TRUE(container);
  // The first subview is the lowest one, so the dimming lies beneath the panel and does not cover
  // it.
  EXPECT_EQ(container->subviews().front(), controller->dimmingView);
  EXPECT_EQ(controller->dimmingView->frame(), container->bounds());
  EXPECT_EQ(controller->dimmingView->alpha(), 1);
  EXPECT_EQ(controller->dimmingView->backgroundColor(), ui::Color::withWhite(0, 0.5));
  // With the mask's translation off, constraints have to hold the view in place, and four are
  // expected to pin it to the container.
  EXPECT_FALSE(controller->dimmingView->translatesAutoresizingMaskIntoConstraints());
  EXPECT_EQ(controller->dimmingView->constraints().size(), 4U);
  EXPECT_TRUE(root->view()->window()) << "the presenting screen stays beneath";
}

TEST_F(SlideIn, ATapOnTheDimmedAreaDismissesThePanelWithAnimation) {
  auto panel = std::make_shared<SizedPanel>(200);
  presentPanel(panel);
  // Copied before the tap so that its alpha can still be read once the panel has been dismissed.
  const auto dimming = slideIn(*panel)->dimmingView;
  // Cleared after presenting, so the single record expected below is the dismissal and not the
  // slide in.
  ui::AnimationLog::shared().clear();
  ASSERT_TRUE(driver.tap(dimming));
  EXPECT_FALSE(root->presentedViewController());
  EXPECT_EQ(dimming->alpha(), 0);
  ASSERT_EQ(ui::AnimationLog::shared().records().size(), 1U);
  EXPECT_EQ(ui::AnimationLog::shared().records()[0].kind, ui::AnimationKind::dismissal);
}

// The panel is not presented here; the two animators differ in the isPresentation flag, which
// decides the direction of the slide.
TEST_F(SlideIn, TheManagerHandsOutAPresentingAndADismissingAnimator) {
  const auto panel = std::make_shared<ui::ViewController>();
  EXPECT_TRUE(manager->animationControllerForPresented(panel, root, root)->isPresentation());
  EXPECT_FALSE(manager->animationControllerForDismissed(panel)->isPresentation());
}

// A transition run by hand: the panel and the container it moves in.
class ManualTransition : public SlideInPresentationAnimator::Transition {
 public:
  ManualTransition(std::shared_ptr<ui::ViewController> from, std::shared_ptr<ui::ViewController> to)
      : from_(std::move(from)), to_(std::move(to)) {}

  std::shared_ptr<ui::ViewController> fromViewController() const override { return from_; }
  std::shared_ptr<ui::ViewController> toViewController() const override { return to_; }
  std::shared_ptr<ui::View> containerView() const override { return container_; }
  // Sits at the bottom of the container: 644 + 200 = 844, its full height.
  ui::Rect finalFrame(const ui::ViewController&) const override { return {0, 644, 390, 200}; }
  void completeTransition(bool finished) override { completed = finished; }

  // Stays empty until completeTransition is called, which keeps "not finished yet" apart from a
  // transition that ended with false.
  std::optional<bool> completed;

 private:
  std::shared_ptr<ui::ViewController> from_;
  std::shared_ptr<ui::ViewController> to_;
  std::shared_ptr<ui::View> container_ = std::make_shared<ui::View>(ui::Rect{0, 0, 390, 844});
};

TEST_F(SlideIn, TheAnimatorSlidesThePanelInAndOutOverAThirdOfASecond) {
  const auto panel = std::make_shared<ui::ViewController>();
  ui::AnimationLog::shared().clear();
  auto presenting = std::make_shared<ManualTransition>(root, panel);
  const SlideInPresentationAnimator slideUp(true);
  // The duration is compared with exactly 0.3 seconds, and the log at the end must show the same
  // value.
  EXPECT_EQ(slideUp.transitionDuration(*presenting), 0.3);
  slideUp.animateTransition(presenting);
  EXPECT_EQ(panel->view()->superview(), presenting->containerView());
  EXPECT_EQ(panel->view()->frame(), (ui::Rect{0, 644, 390, 200}));
  // Tests for an empty optional, not for a stored false. The view already reports its final frame
  // at this point, but completion has to wait until drainMain has run.
  EXPECT_FALSE(presenting->completed);
  drainMain();
  EXPECT_EQ(presenting->completed, true);

  // For the way out the roles swap: the panel is now the from screen, and the same view is used so
  // that it starts where the first transition left it.
  auto dismissing = std::make_shared<ManualTransition>(panel, root);
  SlideInPresentationAnimator(false).animateTransition(dismissing);
  // The panel moves down to y = 844, the container's height, so it ends just below the visible
  // area with its size unchanged.
  EXPECT_EQ(panel->view()->frame(), (ui::Rect{0, 844, 390, 200}));
  drainMain();
  // The view may leave its container only once the animation is over, so this is checked after
  // draining.
  EXPECT_FALSE(panel->view()->superview());
  EXPECT_EQ(dismissing->completed, true);
  // One record for each of the two transitions, as the log was cleared at the start; the second
  // belongs to the dismissal.
  ASSERT_EQ(ui::AnimationLog::shared().records().size(), 2U);
  EXPECT_EQ(ui::AnimationLog::shared().records()[1].duration, 0.3);
}

}  // namespace
