#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/UIColorExtension.h"
#include "app/UIViewControllerExtension.h"
#include "platform/ui/AnimationLog.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/app/helpers/HelpersFixture.h"

namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;
using keyvant::UIViewControllerExtension;

class Toasts : public helperstest::HelpersFixture {
 protected:
  // The views the window shows besides its root screen.
  std::vector<std::shared_ptr<ui::View>> toastsShown() const {
    std::vector<std::shared_ptr<ui::View>> toasts;
    for (const auto& view : window->subviews()) {
      if (view != root->viewIfLoaded()) toasts.push_back(view);
    }
    return toasts;
  }
  static std::shared_ptr<ui::Label> labelOf(const ui::View& toast) {
    return toast.subviews().size() == 1 ? std::dynamic_pointer_cast<ui::Label>(toast.subviews().front())
                                        : nullptr;
  }
};

// The phone's screen is 390 x 844 points.
constexpr double kScreenBottom = 844;

struct WidthCase {
  const char* name;
  ui::UserInterfaceIdiom idiom;
  bool inNavigationStack;
  double callerWidth;
  double expectedWidth;
};

class ToastWidths : public Toasts, public testing::WithParamInterface<WidthCase> {};

TEST_P(ToastWidths, FollowTheDeviceAndTheNavigationBar) {
  const auto& width = GetParam();
  useDevice(width.idiom);
  auto caller = std::make_shared<ui::ViewController>();
  if (width.inNavigationStack) {
    showRoot(ui::NavigationController::withRootViewController(caller));
  } else {
    showRoot(caller);
  }
  caller->view()->setFrame({0, 0, width.callerWidth, kScreenBottom});

  UIViewControllerExtension::showToast(caller, "Saved", true);
  const auto toasts = toastsShown();
  ASSERT_EQ(toasts.size(), 1U);
  EXPECT_EQ(toasts[0]->frame().size, (ui::Size{width.expectedWidth, 44}));
  EXPECT_EQ(labelOf(*toasts[0])->frame(), (ui::Rect{0, 0, width.expectedWidth, 44}));
  EXPECT_DOUBLE_EQ(toasts[0]->center().x, width.callerWidth / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ToastWidths,
    testing::Values(WidthCase{"Phone", ui::UserInterfaceIdiom::phone, false, 300, 260},
                    // Inside a stack the navigation bar's width counts, not the screen's.
                    WidthCase{"PhoneInNavigationStack", ui::UserInterfaceIdiom::phone, true, 300, 350},
                    WidthCase{"Pad", ui::UserInterfaceIdiom::pad, false, 300, 440},
                    WidthCase{"PadInNavigationStack", ui::UserInterfaceIdiom::pad, true, 300, 440}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Toasts, RiseIntoPlaceStayAndLeaveAfterTwoAndAHalfSeconds) {
  ui::AnimationLog::shared().clear();
  UIViewControllerExtension::showToast(root, "Copied", true);
  const auto toasts = toastsShown();
  ASSERT_EQ(toasts.size(), 1U);
  const auto toast = toasts[0];
  EXPECT_EQ(toast->frame(), (ui::Rect{20, kScreenBottom - 72 - 22, 350, 44}));
  EXPECT_EQ(toast->alpha(), 1);
  ASSERT_EQ(ui::AnimationLog::shared().records().size(), 1U);
  EXPECT_EQ(ui::AnimationLog::shared().records()[0],
            (ui::AnimationRecord{ui::AnimationKind::spring, 1.0, 0, ui::AnimationOptions::none, 1.0, 10}));

  advance(2499ms);
  EXPECT_EQ(toastsShown(), std::vector{toast});
  EXPECT_EQ(toast->alpha(), 1);

  advance(1ms);
  EXPECT_TRUE(toastsShown().empty());
  EXPECT_EQ(toast->alpha(), 0);
  EXPECT_DOUBLE_EQ(toast->center().y, kScreenBottom + 10);
  ASSERT_EQ(ui::AnimationLog::shared().records().size(), 2U);
  EXPECT_EQ(ui::AnimationLog::shared().records()[1],
            (ui::AnimationRecord{ui::AnimationKind::spring, 0.5, 0, ui::AnimationOptions::none, 1.0, 10}));
}

struct StyleCase {
  bool isSuccess;
  const char* colour;
};

class ToastStyles : public Toasts, public testing::WithParamInterface<StyleCase> {};

TEST_P(ToastStyles, ShowOneCentredWhiteLineOnTheirColour) {
  UIViewControllerExtension::showToast(
      root, "A message far longer than the toast could ever show on one line", GetParam().isSuccess);
  const auto toast = toastsShown().at(0);
  EXPECT_EQ(toast->backgroundColor(), keyvant::UIColorExtension::fromHexString(GetParam().colour));
  EXPECT_EQ(toast->layer().cornerRadius, 7);
  EXPECT_TRUE(toast->clipsToBounds());
  const auto label = labelOf(*toast);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "A message far longer than the toast could ever show on one line");
  EXPECT_EQ(label->textColor(), ui::Color::white());
  EXPECT_EQ(label->font().fontName(), "NunitoSans-SemiBold");
  EXPECT_EQ(label->font().pointSize(), 14);
  EXPECT_EQ(label->numberOfLines(), 1);
  EXPECT_EQ(label->textAlignment(), ui::TextAlignment::center);
  EXPECT_TRUE(label->clipsToBounds());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ToastStyles,
                         testing::Values(StyleCase{true, "61C9A8"}, StyleCase{false, "FF6666"}));

TEST_F(Toasts, FallBackToTheSystemFontWithoutNunitoSans) {
  ui::AssetCatalog::shared().reset();
  UIViewControllerExtension::showToast(root, "Failed", false);
  EXPECT_EQ(labelOf(*toastsShown().at(0))->font(), ui::Font::systemFont(14));
}

TEST_F(Toasts, TwoAtOnceLieOnTopOfEachOtherAndLeaveOnTheirOwnSchedules) {
  UIViewControllerExtension::showToast(root, "First", true);
  advance(1s);
  UIViewControllerExtension::showToast(root, "Second", false);
  auto toasts = toastsShown();
  ASSERT_EQ(toasts.size(), 2U);
  EXPECT_EQ(toasts[0]->frame(), toasts[1]->frame());
  EXPECT_EQ(labelOf(*toasts[1])->text(), "Second");

  advance(1500ms);
  toasts = toastsShown();
  ASSERT_EQ(toasts.size(), 1U);
  EXPECT_EQ(labelOf(*toasts[0])->text(), "Second");
  advance(1s);
  EXPECT_TRUE(toastsShown().empty());
}

TEST_F(Toasts, WithoutAKeyWindowNothingIsShownAndNothingBreaks) {
  const auto caller = root;
  window->setRootViewController(nullptr);
  window.reset();
  UIViewControllerExtension::showToast(caller, "Nobody sees this", true);
  advance(3s);
  EXPECT_FALSE(caller->view()->window());
}

}  // namespace
