/*
 * Checks a segmented control, a date picker, a pan recognizer, safe-area insets, orientation
 * notifications and a text field's clear button. The tests for the controls and the recognizer
 * drive the object directly and count or record what its listeners hear. The split they rely on is
 * that values set from code stay silent, while tapSegment, turnTo and a tap through ScreenDriver
 * stand for a person and notify. State shared through Application is why the tests run on
 * UiFixture, which resets the UI environment around them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/ShownView.h"

namespace {

namespace ui = platform::ui;

class UiFilterControls : public uitest::UiFixture {};

TEST_F(UiFilterControls, ASegmentTapSelectsAndTellsWhileCodeSelectsSilently) {
  auto parent = std::make_shared<ui::View>(ui::Rect{0, 0, 200, 40});
  auto control = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"From", "To"});
  parent->addSubview(control);
  int told = 0;
  control->addAction([&](ui::Control&) { ++told; }, ui::ControlEvent::valueChanged);
  // An index past the last segment is not clamped or ignored: 5 on a two-segment control clears
  // the selection to kNoSegment. Neither call may raise valueChanged, so told stays 0.
  control->setSelectedSegmentIndex(1);
  EXPECT_EQ(control->selectedSegmentIndex(), 1);
  control->setSelectedSegmentIndex(5);
  EXPECT_EQ(control->selectedSegmentIndex(), ui::SegmentedControl::kNoSegment);
  EXPECT_EQ(told, 0);

  // A tap counts only when the control and its parent both take touches and the segment exists.
  // The last row uses index 2, one past the end of two segments.
  const struct {
    bool controlTakesTouches;
    bool parentTakesTouches;
    int segment;
    bool taken;
  } cases[] = {
      {true, true, 1, true},
      {false, true, 0, false},
      {true, false, 0, false},
      {true, true, 2, false},
  };
  for (const auto& c : cases) {
    control->setSelectedSegmentIndex(ui::SegmentedControl::kNoSegment);
    control->setUserInteractionEnabled(c.controlTakesTouches);
    parent->setUserInteractionEnabled(c.parentTakesTouches);
    // told carries over between cases, so the check compares the difference rather than the total.
    const int before = told;
    EXPECT_EQ(control->tapSegment(c.segment), c.taken) << c.segment;
    EXPECT_EQ(told - before, c.taken ? 1 : 0);
    EXPECT_EQ(control->selectedSegmentIndex(), c.taken ? c.segment : ui::SegmentedControl::kNoSegment);
  }
  // Setting a title past the end grows the control: index 3 on two segments gives four, with the
  // skipped index 2 left as an empty title. Reading index 7 returns an empty string and adds
  // nothing.
  control->setTitle("Later", 3);
  EXPECT_EQ(control->numberOfSegments(), 4);
  EXPECT_EQ(control->titleForSegment(2), "");
  EXPECT_EQ(control->titleForSegment(7), "");
}

TEST_F(UiFilterControls, ADatePickerKeepsItsDateWithinItsLimits) {
  ui::DatePicker picker;
  int told = 0;
  picker.addAction([&](ui::Control&) { ++told; }, ui::ControlEvent::valueChanged);
  picker.setDate(500);
  // Tightening a limit pulls in a date that is already set, so 500 becomes 400 without another
  // setDate.
  picker.setMaximumDate(400);
  EXPECT_EQ(picker.date(), 400);
  picker.setMinimumDate(100);
  picker.setDate(50);
  EXPECT_EQ(picker.date(), 100);
  // A turn past the limit is still accepted and lands on the limit: 900 becomes 400. Once the
  // maximum is lifted with nullopt, the same turn reaches 900.
  EXPECT_TRUE(picker.turnTo(900));
  EXPECT_EQ(picker.date(), 400);
  picker.setMaximumDate(std::nullopt);
  EXPECT_TRUE(picker.turnTo(900));
  EXPECT_EQ(picker.date(), 900);
  // Only the two turns are counted; the setDate calls and the clamping done by setMaximumDate
  // raised no event.
  EXPECT_EQ(told, 2);
  picker.setEnabled(false);
  EXPECT_FALSE(picker.turnTo(300));
  EXPECT_EQ(picker.date(), 900);
}

TEST_F(UiFilterControls, APanTellsItsTargetsTheTranslationUntilItIsReset) {
  auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 100, 100});
  auto pan = std::make_shared<ui::PanGestureRecognizer>();
  view->addGestureRecognizer(pan);
  std::vector<std::pair<ui::GestureRecognizerState, double>> heard;
  pan->addTarget([&](ui::GestureRecognizer& recognizer) {
    auto& self = dynamic_cast<ui::PanGestureRecognizer&>(recognizer);
    heard.emplace_back(self.state(), self.translationInView().x);
    // Zeroing the translation inside the callback makes the next report a step rather than a
    // running total. That is why ended reports 0, not the 5 already handled.
    self.setTranslation({0, 0});
  });
  // Setting the translation alone tells nobody; the target runs on setState, so the translation
  // has to be in place before the state changes.
  pan->setTranslation({12, 0});
  pan->setState(ui::GestureRecognizerState::began);
  pan->setTranslation({5, 3});
  pan->setState(ui::GestureRecognizerState::changed);
  pan->setState(ui::GestureRecognizerState::ended);
  const std::vector<std::pair<ui::GestureRecognizerState, double>> expected{
      {ui::GestureRecognizerState::began, 12},
      {ui::GestureRecognizerState::changed, 5},
      {ui::GestureRecognizerState::ended, 0}};
  EXPECT_EQ(heard, expected);
}

TEST_F(UiFilterControls, AViewSeesTheWindowsSafeAreaThatLiesOverIt) {
  auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 400, 800});
  window->setSafeAreaInsets({47, 0, 34, 0});
  auto top = std::make_shared<ui::View>(ui::Rect{0, 0, 400, 800});
  auto lower = std::make_shared<ui::View>(ui::Rect{0, 20, 400, 100});
  auto below = std::make_shared<ui::View>(ui::Rect{0, 60, 400, 100});
  window->addSubview(top);
  window->addSubview(lower);
  window->addSubview(below);
  EXPECT_EQ(top->safeAreaInsets(), (ui::EdgeInsets{47, 0, 34, 0}));
  // The window's top inset of 47 covers y 0 to 47, and this view starts at 20, so 27 of it lies
  // over the view. The view at 60 starts beyond the inset and gets 0, not -13. A view in no window
  // has zero insets.
  EXPECT_EQ(lower->safeAreaInsets().top, 27);
  EXPECT_EQ(below->safeAreaInsets().top, 0);
  EXPECT_EQ(ui::View(ui::Rect{0, 0, 10, 10}).safeAreaInsets(), ui::EdgeInsets{});
}

TEST_F(UiFilterControls, OrientationNotificationsAreGeneratedWhileSomeoneAsks) {
  auto& application = ui::Application::shared();
  EXPECT_FALSE(application.isGeneratingDeviceOrientationNotifications());
  application.beginGeneratingDeviceOrientationNotifications();
  // Requests are counted, so two begins need two ends. The third end is surplus and must leave
  // generation off.
  application.beginGeneratingDeviceOrientationNotifications();
  application.endGeneratingDeviceOrientationNotifications();
  EXPECT_TRUE(application.isGeneratingDeviceOrientationNotifications());
  application.endGeneratingDeviceOrientationNotifications();
  application.endGeneratingDeviceOrientationNotifications();
  EXPECT_FALSE(application.isGeneratingDeviceOrientationNotifications());
}

// Answers the clear question from a flag the test flips, so one field and one delegate cover both
// the refusal and the consent.
class Refusing : public ui::TextFieldDelegate {
 public:
  bool shouldClear(ui::TextField&) override { return allow; }
  bool allow = false;
};

TEST_F(UiFilterControls, TheClearButtonAsksTheDelegateBeforeEmptyingTheField) {
  auto field = std::make_shared<ui::TextField>(ui::Rect{0, 0, 200, 30});
  EXPECT_TRUE(field->subviews().empty());
  field->setClearButtonMode(ui::TextFieldViewMode::always);
  ASSERT_EQ(field->subviews().size(), 1U);
  const auto button = std::dynamic_pointer_cast<ui::Button>(field->subviews().front());
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->isHidden());
  // The button is a square as high as the field at its right edge: x is 200 - 30 = 170.
  EXPECT_EQ(button->frame(), (ui::Rect{170, 0, 30, 30}));
  auto delegate = std::make_shared<Refusing>();
  field->setDelegate(delegate);
  field->setText("abc");
  int changes = 0;
  field->addAction([&](ui::Control&) { ++changes; }, ui::ControlEvent::editingChanged);
  // The named local lasts until the test ends, so it covers both taps; an unnamed temporary would
  // be destroyed at the end of this statement.
  const testsupport::ShownView shown(field);
  // The field's clear button has no name of its own: it is tapped where it shows.
  ASSERT_TRUE(ui::ScreenDriver().tap(button).succeeded());
  EXPECT_EQ(field->text(), "abc");
  delegate->allow = true;
  ASSERT_TRUE(ui::ScreenDriver().tap(button).succeeded());
  EXPECT_EQ(field->text(), "");
  // The refused tap also succeeded as a tap, but it left the text alone and raised no
  // editingChanged, so only the second one counts.
  EXPECT_EQ(changes, 1);
  field->setClearButtonMode(ui::TextFieldViewMode::never);
  EXPECT_TRUE(button->isHidden());
}

}  // namespace
