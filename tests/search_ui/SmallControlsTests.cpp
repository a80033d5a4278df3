/*
 * Checks three small pieces of the search UI: a label with a border, a check box and a
 * presentation that covers the right two thirds of the screen. The controls are mostly built
 * directly and read back through their layer, subviews and colours. The presentation tests go
 * through a real modal presentation in a window, with a transitioning delegate supplying the
 * controller. Appearance, screen size and registered images live in shared objects, so the base
 * fixture resets them, and the presentation fixture sets its screen size after that reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewControllerTransitioningDelegate.h"
#include "platform/ui/Window.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Views/BorderedLabel.h"
#include "search_ui/Views/CheckBox.h"
#include "search_ui/Views/HalfScreenPresentation.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::ColorConstants;

// Resets the shared application on both sides of a test, because tests here change its appearance
// and its device.
class SmallControlsTest : public SearchKitFixture {
 protected:
  SmallControlsTest() { ui::Application::shared().reset(); }
  ~SmallControlsTest() override {
    // Drops images registered by a test, so that a later check box does not pick up one of a
    // different size.
    ui::AssetCatalog::shared().reset();
    ui::Application::shared().reset();
  }

  // A layer's border holds a colour already resolved for one style, so the adaptive tint has to be
  // resolved the same way before comparing.
  static ui::Color buttonTint(ui::UserInterfaceStyle style) {
    return ColorConstants::Components::buttonTintColor::tintColor().resolved({style});
  }
};

// The getters report defaults of white and 1 while the layer still has width 0 and no colour. A
// default therefore is not drawn until its property is set.
TEST_F(SmallControlsTest, BorderedLabelLeavesTheLayerAloneUntilAPropertyIsSet) {
  searchkit::BorderedLabel label(ui::Rect{0, 0, 50, 20});
  EXPECT_EQ(label.borderColor(), ui::Color::white());
  EXPECT_EQ(label.borderWidth(), 1.0);
  EXPECT_EQ(label.cornerRadius(), 0.0);
  EXPECT_EQ(label.layer().borderWidth, 0);
  EXPECT_FALSE(label.layer().borderColor);

  label.setBorderColor(ui::Color::red());
  label.setBorderWidth(2.5);
  label.setCornerRadius(6);
  EXPECT_EQ(label.layer().borderColor, ui::Color::red());
  EXPECT_EQ(label.layer().borderWidth, 2.5);
  EXPECT_EQ(label.layer().cornerRadius, 6);
}

// A frame of 30 by 20 becomes 20 by 20 with its origin kept at 5,7, and the tick view fills that
// square.
TEST_F(SmallControlsTest, CheckBoxIsSquareWhiteAndBorderedInTheButtonTint) {
  searchkit::CheckBox box(ui::Rect{5, 7, 30, 20});
  EXPECT_EQ(box.frame(), (ui::Rect{5, 7, 20, 20}));
  EXPECT_EQ(box.tickImageView()->frame(), (ui::Rect{0, 0, 20, 20}));
  EXPECT_EQ(box.status(), false);
  // The tick view exists from the start but is not a subview while the box is unticked, so the
  // number of subviews tells the state.
  EXPECT_TRUE(box.subviews().empty());
  EXPECT_EQ(box.backgroundColor(), ui::Color::white());
  EXPECT_EQ(box.layer().cornerRadius, 4.0);
  EXPECT_TRUE(box.layer().masksToBounds);
  EXPECT_EQ(box.layer().borderWidth, 1.0);
  EXPECT_EQ(box.layer().borderColor, buttonTint(ui::UserInterfaceStyle::light));
  // The kit's own image, padded.
  ASSERT_TRUE(box.tickImageView()->image());
  EXPECT_EQ(box.tickImageView()->image()->name(), "searchsdk-selection");
}

// The image is registered before the box is built. At 16 by 12 it comes out 20 by 18, so the
// padding adds 4 to the width and 6 to the height, and the scale of 3 is kept. As a template image
// it is drawn in the tint colour, here white, whatever colours it holds.
TEST_F(SmallControlsTest, TickIsThePaddedKitImageDrawnWhite) {
  ui::AssetCatalog::shared().registerImage(ui::Image::make("searchsdk-selection", {16, 12}, 3));
  searchkit::CheckBox box(ui::Rect{0, 0, 20, 20});
  const auto& tick = *box.tickImageView();
  ASSERT_TRUE(tick.image());
  EXPECT_EQ(tick.image()->size(), (ui::Size{20, 18}));
  EXPECT_EQ(tick.image()->scale(), 3);
  EXPECT_EQ(tick.image()->renderingMode(), ui::ImageRenderingMode::alwaysTemplate);
  EXPECT_EQ(tick.tintColor(), ui::Color::white());
  EXPECT_EQ(tick.contentMode(), ui::ContentMode::scaleAspectFill);
  EXPECT_TRUE(tick.layer().masksToBounds);
}

// Runs sequences of assignments, since the result must depend on the latest status and not on the
// path to it. Ticking twice must still leave one tick view, and an empty status counts as
// unticked.
TEST_F(SmallControlsTest, StatusAssignmentsMoveTheBoxBetweenTickedAndNot) {
  // `tickShown` stands for two things that go together: the tick is a subview, and the background
  // is the button tint instead of white.
  struct Step {
    std::optional<bool> status;
    bool tickShown;
  };
  const std::vector<std::vector<Step>> runs = {
      {{false, false}},
      {{true, true}, {true, true}},
      {{true, true}, {std::nullopt, false}},
      {{true, true}, {false, false}, {true, true}},
  };
  for (const auto& run : runs) {
    // Each run starts from a new, unticked box; the steps within a run share it.
    const auto shared = std::make_shared<searchkit::CheckBox>(ui::Rect{0, 0, 20, 20});
    auto& box = *shared;
    for (const auto& step : run) {
      box.setStatus(step.status);
      EXPECT_EQ(box.subviews().size(), step.tickShown ? 1U : 0U);
      ASSERT_TRUE(box.backgroundColor());
      EXPECT_EQ(box.backgroundColor()->resolved({ui::UserInterfaceStyle::dark}),
                step.tickShown ? buttonTint(ui::UserInterfaceStyle::dark) : ui::Color::white());
    }
  }
}

// The layer keeps a resolved colour that does not adapt by itself, so the box has to set it again
// on a change. The box is put in a visible window so that the change reaches it, and switching to
// dark and back covers both directions.
TEST_F(SmallControlsTest, BorderFollowsTheAppearanceWhenItChanges) {
  auto root = std::make_shared<ui::ViewController>();
  auto window = std::make_shared<ui::Window>();
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  auto box = std::make_shared<searchkit::CheckBox>(ui::Rect{0, 0, 20, 20});
  root->view()->addSubview(box);

  ui::Application::shared().setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
  EXPECT_EQ(box->layer().borderColor, buttonTint(ui::UserInterfaceStyle::dark));
  ui::Application::shared().setUserInterfaceStyle(ui::UserInterfaceStyle::light);
  EXPECT_EQ(box->layer().borderColor, buttonTint(ui::UserInterfaceStyle::light));
}

// Supplies the half-screen controller when the sheet is presented; the source controller in the
// third parameter is not needed for it.
class HalfScreenDelegate : public ui::ViewControllerTransitioningDelegate {
 public:
  std::shared_ptr<ui::PresentationController> presentationController(
      const std::shared_ptr<ui::ViewController>& presented,
      const std::shared_ptr<ui::ViewController>& presenting,
      const std::shared_ptr<ui::ViewController>&) override {
    return std::make_shared<searchkit::HalfScreenPresentation>(presented, presenting);
  }
};

// The base constructor runs first and resets the application, so the device set here survives.
class HalfScreenPresentationTest : public SmallControlsTest {
 protected:
  HalfScreenPresentationTest() {
    auto device = ui::Application::shared().device();
    // Set before the window is created, so that the container is 900 by 600. Two thirds of 900 is
    // 600, which leaves the sheet at x 300 with the full height.
    device.screenSize = {900, 600};
    ui::Application::shared().setDevice(device);
    window = std::make_shared<ui::Window>();
    window->setRootViewController(home);
    window->makeKeyAndVisible();
    // The custom style is what makes the presentation ask the transitioning delegate for its
    // controller.
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    sheet->setTransitioningDelegate(delegate);
  }

  // Starts an animated presentation and returns without draining, so the caller can look at the
  // state before the transition ends. The result is null if the sheet did not get the half-screen
  // controller, so callers assert it first.
  std::shared_ptr<searchkit::HalfScreenPresentation> present() {
    home->present(sheet, true);
    auto controller =
        std::dynamic_pointer_cast<searchkit::HalfScreenPresentation>(sheet->presentationController());
    return controller;
  }

  std::shared_ptr<HalfScreenDelegate> delegate = std::make_shared<HalfScreenDelegate>();
  std::shared_ptr<ui::ViewController> home = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::ViewController> sheet = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::Window> window;
};

// The blur must already be in the container at alpha 0.5 before the main queue is drained.
TEST_F(HalfScreenPresentationTest, SheetTakesTheRightTwoThirdsOverAFadedInDarkBlur) {
  const auto controller = present();
  ASSERT_TRUE(controller);
  const auto& backdrop = controller->blurEffectView();
  EXPECT_EQ(backdrop->blurStyle(), ui::BlurEffectStyle::dark);
  EXPECT_EQ(backdrop->autoresizingMask(),
            ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleHeight);
  EXPECT_EQ(backdrop->superview(), controller->containerView());
  EXPECT_EQ(backdrop->alpha(), 0.5);
  EXPECT_EQ(controller->frameOfPresentedViewInContainerView(), (ui::Rect{300, 0, 600, 600}));

  // Forces a layout pass, after which the sheet must have the computed frame and the backdrop must
  // fill the container.
  controller->containerView()->setNeedsLayout();
  controller->containerView()->layoutIfNeeded();
  EXPECT_EQ(sheet->view()->frame(), (ui::Rect{300, 0, 600, 600}));
  EXPECT_TRUE(sheet->view()->layer().masksToBounds);
  EXPECT_EQ(backdrop->frame(), controller->containerView()->bounds());
  drainMain();
  // Once the queue has run, the transition is over and its coordinator is gone.
  EXPECT_EQ(sheet->transitionCoordinator(), nullptr);
}

TEST_F(HalfScreenPresentationTest, TapOnTheBackdropDismissesAndTheBackdropGoesAfterwards) {
  const auto controller = present();
  ASSERT_TRUE(controller);
  // Finishes the presentation first, so that the tap does not fall into a running transition.
  drainMain();
  const auto backdrop = controller->blurEffectView();
  // The point 10,10 lies in the left 300 points, which the sheet does not cover.
  EXPECT_TRUE(controller->tapGestureRecognizer()->recognizeTap(backdrop, {10, 10}));
  // Dismissal has two stages: the backdrop turns transparent at once but stays in the view tree,
  // and it is removed when the queued end of the transition runs.
  EXPECT_EQ(backdrop->alpha(), 0);
  EXPECT_NE(backdrop->superview(), nullptr);
  drainMain();
  EXPECT_EQ(backdrop->superview(), nullptr);
  EXPECT_EQ(home->presentedViewController(), nullptr);
}

// The controller is built by hand and not presented, so it has no container view. The frame must
// then be empty, and the layout callback and dismiss() must both cope with that.
TEST_F(HalfScreenPresentationTest, WithoutAContainerTheFrameIsEmpty) {
  searchkit::HalfScreenPresentation controller(sheet, home);
  EXPECT_EQ(controller.frameOfPresentedViewInContainerView(), ui::Rect{});
  controller.containerViewDidLayoutSubviews();
  controller.dismiss();
  EXPECT_EQ(home->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace searchkittest
