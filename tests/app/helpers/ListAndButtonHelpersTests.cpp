/*
 * Checks helpers for navigation stacks, table rows, cell animations, rounded buttons and gradient
 * views. The table tests use a 440-point table that holds ten rows, and pass index paths straight
 * to the helpers without scrolling. A table needs its cell registered and its data source set
 * before reloadData gives it rows. Animations are read from a log and button styles from the layer
 * right after the call, so no test has to wait.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/AnimationFactory.h"
#include "app/Authenticator/Animator.h"
#include "app/GradientView.h"
#include "app/RoundedButton.h"
#include "app/UINavigationControllerExtension.h"
#include "app/UITableViewExtension.h"
#include "app/UIViewExtension.h"
#include "platform/ui/AnimationLog.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/ViewController.h"
#include "tests/app/helpers/HelpersFixture.h"

namespace {

namespace ui = platform::ui;
using Screen = std::shared_ptr<ui::ViewController>;

class ListHelpers : public helperstest::HelpersFixture {};

// The number to pop may be zero, negative or larger than the stack.
struct PopCase {
  int stackSize;
  int viewsToPop;
  int expectedSize;
};

class PopViewControllers : public ListHelpers, public testing::WithParamInterface<PopCase> {};

TEST_P(PopViewControllers, PopsFromTheTopAndNeverEmptiesTheStack) {
  std::vector<Screen> screens;
  for (int index = 0; index < GetParam().stackSize; ++index)
    screens.push_back(std::make_shared<ui::ViewController>());
  auto navigation = std::make_shared<ui::NavigationController>();
  navigation->setViewControllers(screens, false);
  showRoot(navigation);

  keyvant::UINavigationControllerExtension::popViewControllers(*navigation, GetParam().viewsToPop, false);
  drainMain();
  // The expected stack is the bottom part of the original one. Comparing pointers checks that the
  // same screens remain, in the same order.
  const std::vector<Screen> expected(screens.begin(), screens.begin() + GetParam().expectedSize);
  EXPECT_EQ(navigation->viewControllers(), expected);
}

// A request that would empty the stack is refused as a whole, not cut down: popping 2 or 5 from a
// stack of 2 leaves both screens. Zero and -1 change nothing, while 3 from 4 is allowed because
// one screen remains.
INSTANTIATE_TEST_SUITE_P(Stacks, PopViewControllers,
                         testing::Values(PopCase{3, 2, 1}, PopCase{3, 1, 2}, PopCase{3, 0, 3},
                                         PopCase{2, 2, 2}, PopCase{2, 5, 2}, PopCase{3, -1, 3},
                                         PopCase{4, 3, 1}));

// Twenty 44-point rows in a table that shows ten of them.
class Rows : public ui::TableViewDataSource {
 public:
  // No row height is given here, so the ten visible rows rest on the table's own default.
  int numberOfRows(ui::TableView&, int) override { return 20; }
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath&) override {
    // Needs a cell registered under "row" on the table before it loads its rows.
    return table.dequeueReusableCell("row");
  }
};

TEST_F(ListHelpers, TheLastVisibleCellIsTheLastRowOnScreen) {
  auto rows = std::make_shared<Rows>();
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 440});
  root->view()->addSubview(table);
  // Asked before the table has a data source, so the helper has to cope with no visible rows at
  // all.
  EXPECT_FALSE(keyvant::UITableViewExtension::isLastVisibleCell(*table, {0, 0})) << "no rows yet";

  table->registerCell("row", [] { return std::make_shared<ui::TableViewCell>(); });
  table->setDataSource(rows);
  table->reloadData();
  // 440 / 44 = 10, so rows 0 to 9 are on screen. Row 19 is the last row of the data, but it is out
  // of sight and doesn't count.
  EXPECT_TRUE(keyvant::UITableViewExtension::isLastVisibleCell(*table, {0, 9}));
  EXPECT_FALSE(keyvant::UITableViewExtension::isLastVisibleCell(*table, {0, 8}));
  EXPECT_FALSE(keyvant::UITableViewExtension::isLastVisibleCell(*table, {0, 19}));
}

// The code lists' animator runs its animation for each row until it ran it for the last row on
// screen; a row further down animates again.
TEST_F(ListHelpers, AnAnimatorAnimatesUpToTheLastVisibleRow) {
  auto rows = std::make_shared<Rows>();
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 440});
  root->view()->addSubview(table);
  table->registerCell("row", [] { return std::make_shared<ui::TableViewCell>(); });
  table->setDataSource(rows);
  table->reloadData();
  std::vector<int> animated;
  keyvant::Animator animator([&](ui::TableViewCell&, const ui::IndexPath& indexPath, ui::TableView&) {
    animated.push_back(indexPath.row);
  });
  // One cell serves for all the calls, since the animator decides by the index path and the
  // table's visible rows.
  ui::TableViewCell cell;
  for (const int row : {3, 9, 4, 12, 13}) animator.animate(cell, {0, row}, *table);
  // Row 3 animates, and row 9 animates and ends the run as the last visible row, so row 4 is
  // skipped. Row 12 lies further down and starts animating again, followed by 13.
  EXPECT_EQ(animated, (std::vector<int>{3, 9, 12, 13}));
  // Neither 12 nor 13 is the last visible row, so the run they reopened is still unfinished; only
  // row 9 ends it again.
  EXPECT_FALSE(animator.hasAnimatedAllCells);
  animator.animate(cell, {0, 9}, *table);
  EXPECT_TRUE(animator.hasAnimatedAllCells);
}

TEST_F(ListHelpers, CellsFadeAndSlideInAfterTheirRowsDelay) {
  ui::AnimationLog::shared().clear();
  ui::TableView table(ui::Rect{0, 0, 320, 440});
  ui::TableViewCell cell;
  // The second argument is the delay for each row: row 4 waits 4 × 0.05 = 0.2 seconds.
  keyvant::AnimationFactory::makeSlideIn(0.5, 0.05)(cell, {0, 4}, table);
  keyvant::AnimationFactory::makeFade(0.5, 0.05)(cell, {0, 4}, table);
  // The cell already holds its final position and opacity when the calls return, although the
  // logged animations have a delay.
  EXPECT_TRUE(cell.transform().isIdentity());
  EXPECT_EQ(cell.alpha(), 1);
  const auto& records = ui::AnimationLog::shared().records();
  // One record for the slide and one for the fade; the loop alone would pass on an empty log.
  ASSERT_EQ(records.size(), 2U);
  for (const auto& record : records) {
    EXPECT_EQ(record.kind, ui::AnimationKind::standard);
    EXPECT_DOUBLE_EQ(record.duration, 0.5);
    EXPECT_DOUBLE_EQ(record.delay, 0.2);
    EXPECT_EQ(record.options, ui::AnimationOptions::none);
  }
}

class Buttons : public helperstest::HelpersFixture {};

TEST_F(Buttons, CornerClipsOnlyAboveZero) {
  auto button = std::make_shared<keyvant::RoundedButton>(ui::Rect{0, 0, 120, 40});
  EXPECT_EQ(button->layer().cornerRadius, 0) << "creating the button leaves the layer alone";
  EXPECT_FALSE(button->layer().masksToBounds);
  button->setCorner(8);
  EXPECT_EQ(button->layer().cornerRadius, 8);
  EXPECT_TRUE(button->layer().masksToBounds);
  // Going back to 0 has to undo the clipping that 8 turned on, so that content may reach past the
  // bounds again.
  button->setCorner(0);
  EXPECT_EQ(button->corner(), 0);
  EXPECT_FALSE(button->layer().masksToBounds);
  EXPECT_FALSE(button->clipsToBounds());
}

TEST_F(Buttons, BorderAndPillShapeGoToTheLayer) {
  auto button = std::make_shared<keyvant::RoundedButton>(ui::Rect{0, 0, 120, 40});
  button->setBorderWidth(1.5);
  button->setBorderColor(ui::Color::red());
  EXPECT_EQ(button->layer().borderWidth, 1.5);
  EXPECT_EQ(button->layer().borderColor, ui::Color::red());
  // An empty colour removes the border colour and doesn't leave the last one in place.
  button->setBorderColor(std::nullopt);
  EXPECT_FALSE(button->layer().borderColor);
  button->setRoundedEdges();
  // A pill's radius is half the height: 40 / 2 = 20.
  EXPECT_EQ(button->layer().cornerRadius, 20);
  EXPECT_TRUE(button->clipsToBounds());
}

// The button's frame starts at 10, 10, but the mask's path must start at 0, 0 because a mask uses
// the layer's own coordinates. The flags topLeft and bottomRight become the platform's minimum and
// maximum corners.
TEST_F(Buttons, SelectedCornersMaskTheCurrentBounds) {
  auto button = std::make_shared<keyvant::RoundedButton>(ui::Rect{10, 10, 120, 40});
  button->roundSelectedCorners(keyvant::RectCorner::topLeft | keyvant::RectCorner::bottomRight, 6);
  const auto mask = std::dynamic_pointer_cast<ui::ShapeLayer>(button->layer().mask);
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->path,
            ui::BezierPath::withRoundedRect({0, 0, 120, 40}, 6, ui::kMinXMinYCorner | ui::kMaxXMaxYCorner));
}

TEST_F(Buttons, GradientViewsKeepOneGradientLayerBelowEverythingSizedToThem) {
  auto view = std::make_shared<keyvant::GradientView>(ui::Rect{0, 0, 200, 100});
  // A second sublayer is needed for the order to mean anything: the gradient must still come
  // first, at the back.
  view->layer().addSublayer(std::make_shared<ui::Layer>());
  const auto gradient = view->gradientLayer();
  ASSERT_EQ(view->layer().sublayers().front(), gradient);
  EXPECT_EQ(gradient->frame, (ui::Rect{0, 0, 200, 100}));
  EXPECT_EQ(gradient->colors, (std::vector{ui::Color::white(), ui::Color::white()}));
  // The points are fractions of the layer's size, so the gradient runs from the middle of the top
  // edge straight down to the middle of the bottom edge.
  EXPECT_EQ(gradient->startPoint, (ui::Point{0.5, 0}));
  EXPECT_EQ(gradient->endPoint, (ui::Point{0.5, 1}));

  view->setStartColor(ui::Color::red());
  view->setEndColor(ui::Color::blue());
  // The pointer was taken before the colours changed, so this shows that the setters update the
  // existing layer.
  EXPECT_EQ(gradient->colors, (std::vector{ui::Color::red(), ui::Color::blue()}));
  view->setFrame({0, 0, 300, 50});
  view->layoutIfNeeded();
  // Layout must resize the same layer and not replace it, or pointers held elsewhere would go
  // stale.
  EXPECT_EQ(view->gradientLayer(), gradient);
  EXPECT_EQ(gradient->frame, (ui::Rect{0, 0, 300, 50}));
}

}  // namespace
