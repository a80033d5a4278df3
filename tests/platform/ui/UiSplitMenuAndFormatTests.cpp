/*
 * Covers navigation gestures and transitions, split views, the edit menu, the keyboard, visual
 * format strings and the rows of an alert. The small delegates count what they are asked and give
 * an answer the test sets, which shows both that a controller asks and that it obeys. The device,
 * the menu and the keyboard are shared by the whole process, so a test has to mind the order in
 * which it sets and resets them. Transitions end on a later turn, which drainMain lets through.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/SplitViewControllerDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualFormat.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui = platform::ui;

namespace {

using UiNavigationGestures = uitest::UiFixture;

// Refuses unless a test says otherwise, and counts the questions, so that a refused swipe can be
// told from one that was never put to the delegate.
class PopStartDelegate : public ui::GestureRecognizerDelegate {
 public:
  bool gestureRecognizerShouldBegin(ui::GestureRecognizer&) override {
    ++asked;
    return allow;
  }
  bool allow = false;
  int asked = 0;
};

// A swipe from the edge, as the touch system moves the recogniser.
void swipeFromTheEdge(ui::NavigationController& navigation) {
  const auto& pop = navigation.interactivePopGestureRecognizer();
  // One point from the left edge. If the recogniser does not take the touch, the swipe ends here
  // and its state is left alone.
  if (!pop->receiveTouch(navigation.view(), {1, 300})) return;
  // The delegate is asked at this step. After a refusal the recogniser stands at failed, and the
  // ended below does not change that, as the first swipe of the next test shows.
  pop->setState(ui::GestureRecognizerState::began);
  pop->setState(ui::GestureRecognizerState::ended);
}

TEST_F(UiNavigationGestures, TheSwipeBackPopsUnlessItsDelegateRefusesItsStart) {
  auto navigation = ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
  auto window = showInKeyWindow(navigation);
  // Without a second screen there would be nothing to go back from.
  navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
  drainMain();
  const auto refusing = std::make_shared<PopStartDelegate>();
  navigation->interactivePopGestureRecognizer()->setDelegate(refusing);

  swipeFromTheEdge(*navigation);
  EXPECT_EQ(refusing->asked, 1);
  EXPECT_EQ(navigation->viewControllers().size(), 2U);
  EXPECT_EQ(navigation->interactivePopGestureRecognizer()->state(), ui::GestureRecognizerState::failed);

  refusing->allow = true;
  // The same recogniser is used after its failure, so a refused swipe must not spoil the next one.
  swipeFromTheEdge(*navigation);
  drainMain();
  EXPECT_EQ(navigation->viewControllers().size(), 1U);
  // Compared as plain addresses, since the two pointers are of different types.
  EXPECT_EQ(navigation->navigationBar()->delegate().get(), navigation.get())
      << "the controller answers for its bar";
  EXPECT_TRUE(navigation->navigationBar()->isManagedByNavigationController());
}

TEST_F(UiNavigationGestures, AnAnimatedPushCarriesATransitionCoordinatorUntilItEnds) {
  auto navigation = ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
  auto window = showInKeyWindow(navigation);
  navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
  EXPECT_FALSE(navigation->transitionCoordinator()) << "none without animation";
  navigation->pushViewController(std::make_shared<ui::ViewController>(), true);
  const auto coordinator = navigation->transitionCoordinator();
  ASSERT_TRUE(coordinator);
  bool finished = false;
  // Nothing is animated; the completion alone marks the end of the push. It may come only with the
  // next turn, after which the controller has no coordinator any more.
  coordinator->animateAlongsideTransition({}, [&](bool) { finished = true; });
  EXPECT_FALSE(finished);
  drainMain();
  EXPECT_TRUE(finished);
  EXPECT_FALSE(navigation->transitionCoordinator());
}

class CollapseAnswer : public ui::SplitViewControllerDelegate {
 public:
  bool collapseSecondary(ui::SplitViewController&, const std::shared_ptr<ui::ViewController>&,
                         const std::shared_ptr<ui::ViewController>&) override {
    ++asked;
    // True lets the detail go for good. False keeps it aside, and it returns once both columns fit
    // again.
    return discard;
  }
  // Called before the change, so the mode noted is the one to come.
  void willChangeTo(ui::SplitViewController&, ui::SplitViewDisplayMode displayMode) override {
    modes.push_back(displayMode);
  }
  bool discard = false;
  int asked = 0;
  std::vector<ui::SplitViewDisplayMode> modes;
};

class UiSplitView : public uitest::UiFixture {
 protected:
  // Changes a copy of the current device and sets it back, so whatever else describes the device
  // is kept. The setting belongs to the shared application, not to this fixture.
  void onPad(double width, double height) {
    auto device = ui::Application::shared().device();
    device.idiom = ui::UserInterfaceIdiom::pad;
    device.screenSize = {width, height};
    ui::Application::shared().setDevice(device);
  }
};

TEST_F(UiSplitView, OnAPadBothColumnsShowAtTheirWidths) {
  onPad(1024, 768);
  auto split = std::make_shared<ui::SplitViewController>();
  auto primary = std::make_shared<ui::ViewController>();
  auto detail = std::make_shared<ui::ViewController>();
  split->setViewControllers({primary, detail});
  auto window = showInKeyWindow(split);
  // The same minimum and maximum leave the column no choice: 511 for the primary and 1024 - 511 =
  // 513 for the detail.
  split->setMinimumPrimaryColumnWidth(511);
  split->setMaximumPrimaryColumnWidth(511);
  // The widths were set after the window was shown, so the columns have to be laid out again
  // before their frames are read.
  split->view()->setNeedsLayout();
  split->view()->layoutIfNeeded();
  EXPECT_FALSE(split->isCollapsed());
  EXPECT_EQ(split->displayMode(), ui::SplitViewDisplayMode::allVisible);
  EXPECT_EQ(primary->view()->frame(), ui::Rect(0, 0, 511, 768));
  EXPECT_EQ(detail->view()->frame(), ui::Rect(511, 0, 513, 768));
  EXPECT_EQ(detail->appearanceState(), ui::AppearanceState::appeared);

  auto next = std::make_shared<ui::ViewController>();
  // Takes the place of the second column only. The detail loses both its parent and its superview,
  // since a view left behind would lie over the new one.
  split->showDetailViewController(next);
  EXPECT_EQ(split->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{primary, next}));
  EXPECT_FALSE(detail->parent());
  EXPECT_FALSE(detail->view()->superview()) << "the replaced detail leaves nothing over the columns";
  EXPECT_EQ(primary->splitViewController(), split);
  // The primary is in the old list and in the new one, so removing what was replaced must not take
  // its view away.
  split->setViewControllers({primary, detail});
  EXPECT_FALSE(next->view()->superview());
  EXPECT_EQ(primary->view()->superview(), split->view()) << "a column set again stays";
}

// The delegate hears each change of the display mode before it happens; the display-mode item
// toggles the primary column.
TEST_F(UiSplitView, TheDelegateHearsDisplayModeChangesAndTheItemTogglesThePrimary) {
  onPad(1024, 768);
  auto split = std::make_shared<ui::SplitViewController>();
  auto delegate = std::make_shared<CollapseAnswer>();
  split->setDelegate(delegate);
  split->setViewControllers({std::make_shared<ui::ViewController>(), std::make_shared<ui::ViewController>()});
  split->setPreferredDisplayMode(ui::SplitViewDisplayMode::allVisible);
  // Asking for the mode that is already showing is no change, so the delegate is not told.
  EXPECT_TRUE(delegate->modes.empty()) << "automatic already shows both columns";
  const auto item = split->displayModeButtonItem();
  ASSERT_TRUE(item);
  EXPECT_EQ(split->displayModeButtonItem(), item) << "one item for the split view";
  // The item is in no bar here: its action is the split view's contract under test.
  item->sendAction();
  // The first use hides the primary and the second brings it back, and the delegate hears one mode
  // for each.
  EXPECT_EQ(split->displayMode(), ui::SplitViewDisplayMode::primaryHidden);
  item->sendAction();
  EXPECT_EQ(split->displayMode(), ui::SplitViewDisplayMode::allVisible);
  EXPECT_EQ(delegate->modes, (std::vector<ui::SplitViewDisplayMode>{ui::SplitViewDisplayMode::primaryHidden,
                                                                    ui::SplitViewDisplayMode::allVisible}));
}

TEST_F(UiSplitView, CollapsingAsksTheDelegateWhetherTheDetailGoes) {
  for (const bool discard : {true, false}) {
    auto split = std::make_shared<ui::SplitViewController>();
    auto delegate = std::make_shared<CollapseAnswer>();
    delegate->discard = discard;
    split->setDelegate(delegate);
    auto primary = std::make_shared<ui::ViewController>();
    split->setViewControllers({primary, std::make_shared<ui::ViewController>()});
    // No window is needed for this: giving the split view its two controllers on a compact device
    // is enough to collapse it.
    EXPECT_TRUE(split->isCollapsed()) << "a phone is compact";
    EXPECT_EQ(split->displayMode(), ui::SplitViewDisplayMode::primaryHidden);
    // Asked once, although the state and the mode have both been read by now.
    EXPECT_EQ(delegate->asked, 1);
    EXPECT_EQ(split->viewControllers().size(), 1U) << "only the primary shows";

    // Both columns fit again on a wide pad: a kept detail comes back.
    onPad(1024, 768);
    // The split view is in no window, so the test itself asks for the layout in which it takes up
    // the new device.
    split->view()->setNeedsLayout();
    split->view()->layoutIfNeeded();
    EXPECT_EQ(split->viewControllers().size(), discard ? 1U : 2U) << discard;
    // Puts the phone back for the second round; on a pad the new split view would not start
    // collapsed.
    ui::Application::shared().reset();
  }
}

using UiEditMenu = uitest::UiFixture;

TEST_F(UiEditMenu, HidingTheMenuTellsItsWatchersOnce) {
  auto& menu = ui::MenuController::shared();
  int hidden = 0;
  // The callback raises a local counter by reference, and watch is kept beside it for the length
  // of the test.
  auto watch = platform::NotificationCenter::defaultCenter().addObserver(
      ui::MenuController::kDidHideMenuNotification, nullptr,
      [&](const platform::Notification&) { ++hidden; });
  auto view = std::make_shared<ui::View>(ui::Rect{10, 10, 100, 20});
  // The rectangle is in the view's own coordinates, so it starts at 0, 0 although the view lies at
  // 10, 10 in its parent.
  menu.setTargetRect(view->bounds(), view);
  menu.setMenuVisible(false, true);
  EXPECT_EQ(hidden, 0) << "not shown, nothing to hide";
  menu.setMenuVisible(true, true);
  EXPECT_TRUE(menu.isMenuVisible());
  EXPECT_EQ(menu.targetView(), view);
  EXPECT_EQ(menu.targetRect(), ui::Rect(0, 0, 100, 20));
  menu.setMenuVisible(false, true);
  // The menu is already hidden by now, so this call must not be told again; the count stays at 1.
  menu.setMenuVisible(false, true);
  EXPECT_EQ(hidden, 1);
}

TEST_F(UiEditMenu, OnlyTextInputBringsTheKeyboard) {
  // A label that may take the focus but accepts no text, which separates having the focus from
  // needing the keyboard.
  class Selectable : public ui::Label {
   public:
    bool canBecomeFirstResponder() const override { return true; }
  };
  auto root = std::make_shared<ui::ViewController>();
  auto window = showInKeyWindow(root);
  auto label = std::make_shared<Selectable>();
  auto field = std::make_shared<ui::TextField>();
  root->view()->addSubview(label);
  root->view()->addSubview(field);
  // The keyboard's state is shared, so one left up by earlier work would spoil the first
  // expectation.
  ui::Keyboard::reset();
  ASSERT_TRUE(label->becomeFirstResponder());
  EXPECT_FALSE(ui::Keyboard::isShown());
  ASSERT_TRUE(field->becomeFirstResponder());
  EXPECT_TRUE(ui::Keyboard::isShown());
  // The label takes the focus straight from the field, so the keyboard has to go without anybody
  // resigning first.
  ASSERT_TRUE(label->becomeFirstResponder());
  EXPECT_FALSE(ui::Keyboard::isShown()) << "leaving the field for the label hides it";
}

// One format string and the constraints it must give, in the order in which they are returned.
struct VisualFormatCase {
  std::string format;
  // "first.attribute relation second.attribute constant @priority", one per constraint.
  std::vector<std::string> constraints;
};

std::string formatAttributeName(ui::LayoutAttribute attribute) {
  switch (attribute) {
    case ui::LayoutAttribute::leading:
      return "leading";
    case ui::LayoutAttribute::trailing:
      return "trailing";
    case ui::LayoutAttribute::top:
      return "top";
    case ui::LayoutAttribute::bottom:
      return "bottom";
    case ui::LayoutAttribute::width:
      return "width";
    case ui::LayoutAttribute::height:
      return "height";
    // An attribute the cases do not use gets a name no case contains, so it shows up as a
    // mismatch.
    default:
      return "other";
  }
}

using UiVisualFormat = uitest::UiFixture;

TEST_F(UiVisualFormat, FormatsBecomeConstraintsBetweenTheNamedViews) {
  auto superview = std::make_shared<ui::View>();
  auto v0 = std::make_shared<ui::View>();
  auto v1 = std::make_shared<ui::View>();
  superview->addSubview(v0);
  superview->addSubview(v1);
  // The superview is not named here: the formats write it as a bar, and it has to be found through
  // the views themselves.
  const std::map<std::string, std::shared_ptr<ui::View>> views{{"v0", v0}, {"v1", v1}};
  // Tells views apart by identity. Whatever is neither the superview nor v0 is called v1, which
  // holds as long as the test uses these three.
  auto name = [&](const std::shared_ptr<ui::View>& view) {
    return view == superview ? std::string("super") : view == v0 ? std::string("v0") : std::string("v1");
  };
  // A format without a letter in front runs horizontally. A bare dash means 20 points at the
  // superview's edge and 8 between two views. At the far edge the superview comes first, so the
  // constant stays positive. A size in brackets comes before the view's position, and a gap such
  // as (>=8@250) carries its own relation and priority.
  const std::vector<VisualFormatCase> cases = {
      {"H:|[v0]|", {"v0.leading = super.leading 0 @1000", "super.trailing = v0.trailing 0 @1000"}},
      {"|-[v0]-[v1]-|",
       {"v0.leading = super.leading 20 @1000", "v1.leading = v0.trailing 8 @1000",
        "super.trailing = v1.trailing 20 @1000"}},
      {"V:|-16-[v0(44)]-(>=8@250)-[v1]",
       {"v0.height = - 44 @1000", "v0.top = super.top 16 @1000", "v1.top >= v0.bottom 8 @250"}},
      {"H:[v0(<=120@999)]", {"v0.width <= - 120 @999"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> described;
    for (const auto& constraint : ui::VisualFormat::constraints(c.format, views)) {
      const auto relation = constraint->relation() == ui::LayoutRelation::equal                ? "="
                            : constraint->relation() == ui::LayoutRelation::greaterThanOrEqual ? ">="
                                                                                               : "<=";
      // A fixed width or height has no second view, so a dash stands in its place, as in
      // "v0.height = - 44 @1000".
      const auto second = constraint->secondItem() ? name(constraint->secondItem()) + "." +
                                                         formatAttributeName(constraint->secondAttribute())
                                                   : std::string("-");
      // A stream writes a whole number without decimals, so 20 matches the "20" in the cases where
      // std::to_string would give "20.000000".
      std::ostringstream line;
      line << name(constraint->firstItem()) << "." << formatAttributeName(constraint->firstAttribute()) << " "
           << relation << " " << second << " " << constraint->constant() << " @" << constraint->priority();
      described.push_back(line.str());
      // Reading a format only makes the constraints; switching them on is left to the caller.
      EXPECT_FALSE(constraint->isActive());
    }
    EXPECT_EQ(described, c.constraints) << c.format;
  }
  // In turn: a view missing from the map, a bracket left open, a dash with nothing after it, a
  // size that is no number, and text after the closing bar. Each gives no constraints at all, not
  // even those for the part that could be read.
  for (const std::string bad : {"H:|[v2]|", "[v0", "|-[v0]-", "H:[v0(wide)]", "V:|[v0]|x"}) {
    EXPECT_TRUE(ui::VisualFormat::constraints(bad, views).empty()) << bad;
  }
  // A failure is also reported on the console, with the format quoted so that it can be found.
  EXPECT_TRUE(consoleMentions("Unable to read the visual format \"[v0\""));
}

using UiAlertRows = uitest::UiFixture;

TEST_F(UiAlertRows, EachRowDrawsItsTitleInALabelASheetsCancelInBold) {
  auto home = std::make_shared<ui::ViewController>();
  auto window = showInKeyWindow(home);
  auto sheet = ui::AlertController::make(std::nullopt, std::nullopt, ui::AlertControllerStyle::actionSheet);
  auto share = ui::AlertAction::make("Share", ui::AlertActionStyle::standard);
  // Colour and alignment are set on this action alone.
  share->setTitleTextColor(ui::Color::red());
  share->setTitleTextAlignment(ui::TextAlignment::left);
  sheet->addAction(share);
  sheet->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::cancel));
  home->present(sheet, false);
  drainMain();
  std::vector<std::shared_ptr<ui::Label>> labels;
  // The last child of the sheet's view holds one row per action. Only labels directly inside a row
  // are gathered, and anything else fails the cast and is skipped. This rests on how the sheet
  // nests its views, so a change there has to be followed here.
  for (const auto& row : sheet->view()->subviews().back()->subviews()) {
    for (const auto& inside : row->subviews()) {
      if (auto label = std::dynamic_pointer_cast<ui::Label>(inside)) labels.push_back(label);
    }
  }
  ASSERT_EQ(labels.size(), 2U);
  EXPECT_EQ(labels[0]->text(), "Share");
  EXPECT_EQ(labels[0]->textColor(), ui::Color::red());
  EXPECT_EQ(labels[0]->textAlignment(), ui::TextAlignment::left);
  EXPECT_EQ(labels[0]->font(), ui::Font::systemFont(17));
  // Same size as the other row, so the weight alone sets the cancel row apart.
  EXPECT_EQ(labels[1]->font(), ui::Font::boldSystemFont(17));
  const auto texts = ui::ScreenDriver().visibleTexts();
  // The title belongs to the button and is also drawn by the label inside it, so the driver must
  // not report it twice.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Share"), 1) << "the button's title counts once";
  EXPECT_TRUE(ui::ScreenDriver().tapAlertAction("Share").succeeded());
}

}  // namespace
