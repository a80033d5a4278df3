/*
 * Checks a view that paints its own rounded background and a view that takes its content from a
 * nib. The painted view keeps colour and corners in a sublayer, which the tests read after a
 * drawing or layout pass. The nib-backed view looks up a nib by its class name when it is made, so
 * the nib must be registered before that or the view stays empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/PVCustomView.h"
#include "app/PVView.h"
#include "app/UIViewExtension.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NibRegistry.h"
#include "tests/app/helpers/HelpersFixture.h"

namespace {

// Named like the nib it loads, as the app's own nib-backed views are.
class PVSampleNibView : public keyvant::PVCustomView {
 public:
  using PVCustomView::PVCustomView;
  // Weak because the content view owns the button as its subview; the pointer stays alive only
  // while the view keeps the loaded content.
  std::weak_ptr<platform::ui::View> doneButton;
};

}  // namespace

namespace {

namespace ui = platform::ui;
using keyvant::RectCorner;

class CustomViews : public helperstest::HelpersFixture {};

// The four flags go into the view, and corners is the mask they should add up to.
struct CornerCase {
  const char* name;
  bool topLeft, topRight, bottomLeft, bottomRight;
  unsigned corners;
};

class PVViewDrawing : public CustomViews, public testing::WithParamInterface<CornerCase> {};

// The radius is a share of the width: 0.1 × 200 = 20, where the height of 120 would give 12.
// Calling draw directly needs neither a window nor a layout pass.
TEST_P(PVViewDrawing, PaintsItsColourWithTheChosenCornersAndAWidthRelativeRadius) {
  const auto& corners = GetParam();
  auto view = std::make_shared<keyvant::PVView>(ui::Rect{0, 0, 200, 120});
  view->corner = 0.1;
  view->topLeft = corners.topLeft;
  view->topRight = corners.topRight;
  view->bottomLeft = corners.bottomLeft;
  view->bottomRight = corners.bottomRight;
  view->setBackgroundColor(ui::Color::red());
  view->draw(view->bounds());
  const auto painting = view->painting();
  ASSERT_TRUE(painting);
  EXPECT_EQ(painting->fillColor, ui::Color::red());
  EXPECT_EQ(painting->path, ui::BezierPath::withRoundedRect({0, 0, 200, 120}, 20, corners.corners));
  // The first sublayer is drawn at the back, so the painting stays beneath the view's other
  // content.
  EXPECT_EQ(view->layer().sublayers().front(), painting);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, PVViewDrawing,
    testing::Values(CornerCase{"AllFour", true, true, true, true, RectCorner::allCorners},
                    CornerCase{"None", false, false, false, false, 0},
                    CornerCase{"TopRightOnly", false, true, false, false, RectCorner::topRight}),
    [](const auto& info) { return std::string(info.param.name); });

// The colour goes to the painting's fill, not to the platform background. A coloured background
// would fill the whole rectangle and show through the corners that the painting cuts away.
TEST_F(CustomViews, APVViewKeepsItsPlatformBackgroundClear) {
  auto view = std::make_shared<keyvant::PVView>(ui::Rect{0, 0, 100, 100});
  EXPECT_EQ(view->backgroundColor(), ui::Color::clear());
  view->setBackgroundColor(ui::Color::blue());
  EXPECT_EQ(view->backgroundColor(), ui::Color::clear());
  view->layoutIfNeeded();
  ASSERT_TRUE(view->painting());
  EXPECT_EQ(view->painting()->fillColor, ui::Color::blue());
}

TEST_F(CustomViews, APVViewShowsNewFlagsAtItsNextDrawing) {
  auto view = std::make_shared<keyvant::PVView>(ui::Rect{0, 0, 100, 100});
  view->corner = 0.5;
  view->layoutIfNeeded();
  EXPECT_EQ(view->painting()->path, ui::BezierPath::withRoundedRect({0, 0, 100, 100}, 50, 0));
  // Setting a flag doesn't redraw by itself, so the old path with no rounded corners is still
  // there on the next line.
  view->topLeft = true;
  EXPECT_EQ(view->painting()->path.value().roundedCorners, 0U);
  // The new width gives 0.5 × 40 = 20 as the radius, and the same drawing picks up the topLeft
  // flag set earlier.
  view->setFrame({0, 0, 40, 100});
  view->layoutIfNeeded();
  EXPECT_EQ(view->painting()->path,
            ui::BezierPath::withRoundedRect({0, 0, 40, 100}, 20, RectCorner::topLeft));
  // Drawing again must not stack a second painting on the first.
  EXPECT_EQ(view->layer().sublayers().size(), 1U);
}

TEST_F(CustomViews, ANibBackedViewLoadsTheNibNamedAfterItsClassAndFillsItself) {
  ui::NibRegistry::shared().registerNib("PVSampleNibView", [](const std::shared_ptr<ui::Responder>& owner) {
    auto content = std::make_shared<ui::View>(ui::Rect{0, 0, 10, 10});
    auto done = std::make_shared<ui::View>();
    content->addSubview(done);
    // The outlet is connected only if the owner is the view being made, which is how the test
    // proves who owns the nib.
    if (auto view = std::dynamic_pointer_cast<PVSampleNibView>(owner)) view->doneButton = done;
    // The second top-level view is there to be ignored: only the first may become the content
    // view.
    return std::vector<std::shared_ptr<ui::View>>{content, std::make_shared<ui::View>()};
  });
  auto view = keyvant::PVCustomView::make<PVSampleNibView>(ui::Rect{0, 0, 320, 44});
  ASSERT_TRUE(view->contentView);
  EXPECT_EQ(view->subviews(), std::vector{view->contentView});
  // The content was made 10 by 10, so this size shows that it was stretched to its host.
  EXPECT_EQ(view->contentView->frame(), (ui::Rect{0, 0, 320, 44}));
  EXPECT_TRUE(view->doneButton.lock()) << "the view is the nib's owner";
  EXPECT_FALSE(view->data.has_value());

  view->setFrame({0, 0, 375, 50});
  view->layoutIfNeeded();
  EXPECT_EQ(view->contentView->frame(), (ui::Rect{0, 0, 375, 50}));
}

// The base fixture resets the UI singletons for each test, so the nib registered in the test above
// isn't there.
TEST_F(CustomViews, ANibBackedViewWithoutItsNibStaysEmpty) {
  auto view = keyvant::PVCustomView::make<PVSampleNibView>(ui::Rect{0, 0, 320, 44});
  EXPECT_FALSE(view->contentView);
  EXPECT_TRUE(view->subviews().empty());
}

}  // namespace
