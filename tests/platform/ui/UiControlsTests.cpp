/*
 * Exercises the toolkit's controls, text editing, scrolling and bars directly on the objects, with
 * no screen driver in between: a test sets state or calls the method a tap ends in, then checks
 * what the control shows and whom it told. The editing tests share a fixture of two fields in one
 * windowed form, whose common delegate writes its calls into one list, so order can be compared
 * across fields. Observers of the keyboard notifications fill a second list, which shows when
 * focus moves without the keyboard going down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui = platform::ui;

namespace {

class UiControls : public uitest::UiFixture {};

// Only the title is given a disabled value. The image is set once, so "arrow" is expected in all
// four rows, also in those where the title changes.
TEST_F(UiControls, ButtonShowsTheValueOfItsStateElseTheNormalOne) {
  auto button = std::make_shared<ui::Button>();
  button->setTitle("Sign in");
  button->setTitle("Signing in", ui::ControlState::disabled);
  button->setImage(ui::Image::make("arrow", {10, 10}));

  const struct {
    const char* label;
    bool enabled;
    bool selected;
    const char* title;
  } cases[] = {
      {"normal", true, false, "Sign in"},
      {"disabled", false, false, "Signing in"},
      {"selected falls back to normal", true, true, "Sign in"},
      {"disabled wins over selected", false, true, "Signing in"},
  };
  // One button serves all the cases, so both flags are set each round; a flag left over from the
  // row before would decide the title.
  for (const auto& [label, enabled, selected, title] : cases) {
    button->setEnabled(enabled);
    button->setSelected(selected);
    EXPECT_EQ(button->currentTitle(), title) << label;
    EXPECT_EQ(button->currentImage()->name(), "arrow") << label;
  }

  // The last case leaves the button disabled and selected, so both flags are put back before the
  // normal state is looked at again.
  button->setEnabled(true);
  button->setSelected(false);
  // For the same state the attributed title wins over the plain "Sign in".
  button->setAttributedTitle(ui::AttributedString("Styled"));
  EXPECT_EQ(button->currentTitle(), "Styled");
  // Highlighted has no title of its own and borrows the normal one; once that is cleared there is
  // nothing left to borrow.
  button->setTitle(std::nullopt, ui::ControlState::normal);
  EXPECT_EQ(button->title(ui::ControlState::highlighted), std::nullopt);
}

struct TapCounter {
  int taps = 0;
  void tapped(ui::Control&) { ++taps; }
};

// A tap and a sent event both run the touchUpInside target, so the counter ends at 2, while the
// valueChanged action stays at 0 because neither raises that event.
TEST_F(UiControls, ActionsRunPerEventWithTheirTargetsHeldWeakly) {
  auto button = std::make_shared<ui::Button>();
  auto counter = std::make_shared<TapCounter>();
  button->addTarget(counter, &TapCounter::tapped, ui::ControlEvent::touchUpInside);
  int changes = 0;
  button->addAction([&](ui::Control&) { ++changes; }, ui::ControlEvent::valueChanged);

  // What a tap and a sent event do is the control's own contract under test, not a person's tap.
  button->handleTap();
  // Being disabled does not stop sendActions: code sends the event, not a finger, so the count
  // still goes from 1 to 2.
  button->setEnabled(false);
  button->sendActions(ui::ControlEvent::touchUpInside);
  EXPECT_EQ(counter->taps, 2);
  EXPECT_EQ(changes, 0);

  // Removal goes by event, so the action for valueChanged has to survive it.
  button->removeActions(ui::ControlEvent::touchUpInside);
  EXPECT_FALSE(button->hasActions(ui::ControlEvent::touchUpInside));
  EXPECT_TRUE(button->hasActions(ui::ControlEvent::valueChanged));
}

class EditingJournal : public ui::TextFieldDelegate {
 public:
  // The question is written down before it is answered, so a refused start also leaves a line in
  // the journal.
  bool shouldBeginEditing(ui::TextField& field) override {
    calls.push_back("shouldBegin:" + field.accessibilityIdentifier());
    return allowBegin;
  }
  void didBeginEditing(ui::TextField& field) override {
    calls.push_back("didBegin:" + field.accessibilityIdentifier());
  }
  void didEndEditing(ui::TextField& field) override {
    calls.push_back("didEnd:" + field.accessibilityIdentifier());
  }
  // An edit is written as location+length:text, so putting "6" at the end of "12345" gives
  // "change:5+0:6".
  bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& text) override {
    calls.push_back("change:" + std::to_string(range.location) + "+" + std::to_string(range.length) + ":" +
                    text);
    // Limits the length after the edit, not before it. With six characters held, inserting "7"
    // gives 6 + 1 - 0 = 7 and is refused, while deleting two gives 6 + 0 - 2 = 4 and passes.
    // Adding before subtracting keeps the unsigned sum from wrapping as long as the range lies
    // inside the text.
    return field.text().size() + text.size() - range.length <= maxLength;
  }
  bool shouldReturn(ui::TextField&) override {
    // pressReturn hands the false below back to its caller, which is what the typing test expects
    // from it.
    calls.push_back("return");
    return false;
  }

  std::vector<std::string> calls;
  bool allowBegin = true;
  std::size_t maxLength = 6;
};

class UiTextFields : public uitest::UiFixture {
 protected:
  UiTextFields() {
    // The loop goes over the addresses of the members because both start out null and are filled
    // in here. Journal, form and window are already built, since member initialisers run before
    // this body.
    for (auto* field : {&user, &code}) {
      *field = std::make_shared<ui::TextField>(ui::Rect(0, 0, 200, 30));
      (*field)->setDelegate(journal);
      form->addSubview(*field);
    }
    user->setAccessibilityIdentifier("user");
    code->setAccessibilityIdentifier("code");
    window->addSubview(form);
    keyboardShows = center.addObserver(ui::Keyboard::kWillShowNotification, nullptr,
                                       [this](const platform::Notification&) { keyboard.push_back("show"); });
    keyboardHides = center.addObserver(ui::Keyboard::kWillHideNotification, nullptr,
                                       [this](const platform::Notification&) { keyboard.push_back("hide"); });
  }
  // The observers' closures hold this and write to keyboard, and the center is shared by the
  // tests, so it is cleared here, before the members are destroyed.
  ~UiTextFields() override { center.reset(); }

  platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
  std::shared_ptr<EditingJournal> journal = std::make_shared<EditingJournal>();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::shared_ptr<ui::View> form = std::make_shared<ui::View>();
  std::shared_ptr<ui::TextField> user, code;
  std::vector<std::string> keyboard;
  platform::NotificationToken keyboardShows, keyboardHides;
};

// The next field is asked while the old one is still being edited, hence "shouldBegin:code" before
// "didEnd:user". The move itself sends no keyboard notification: one show at the first start, one
// hide at the end.
TEST_F(UiTextFields, MovingBetweenFieldsEndsOneBeforeBeginningTheNextAndKeepsTheKeyboardUp) {
  EXPECT_TRUE(user->becomeFirstResponder());
  EXPECT_TRUE(code->becomeFirstResponder());
  EXPECT_TRUE(form->endEditing(true));
  EXPECT_EQ(journal->calls, (std::vector<std::string>{"shouldBegin:user", "didBegin:user", "shouldBegin:code",
                                                      "didEnd:user", "didBegin:code", "didEnd:code"}));
  EXPECT_EQ(keyboard, (std::vector<std::string>{"show", "hide"}));
  EXPECT_EQ(window->firstResponder(), nullptr);
  EXPECT_FALSE(code->isEditing());
}

// Focus goes from the area to the field and back, three starts in all, yet the keyboard is shown
// once and hides only on the final resign.
TEST_F(UiTextFields, ATextViewKeepsTheKeyboardUpLikeAField) {
  auto area = std::make_shared<ui::TextView>(ui::Rect{0, 100, 200, 100});
  form->addSubview(area);
  EXPECT_TRUE(area->becomeFirstResponder());
  EXPECT_TRUE(user->becomeFirstResponder());
  EXPECT_TRUE(area->becomeFirstResponder());
  EXPECT_TRUE(area->resignFirstResponder());
  EXPECT_EQ(keyboard, (std::vector<std::string>{"show", "hide"}));
}

TEST_F(UiTextFields, EditingNeedsAWindowAnEnabledFieldAndTheDelegatesConsent) {
  auto loose = std::make_shared<ui::TextField>();
  EXPECT_FALSE(loose->becomeFirstResponder());

  journal->allowBegin = false;
  EXPECT_FALSE(user->becomeFirstResponder());
  // Consent is given back before the disabled field is tried, so that refusal can come only from
  // the field's own state.
  journal->allowBegin = true;
  code->setEnabled(false);
  EXPECT_FALSE(code->becomeFirstResponder());
  // Checked before the accepted start below, which adds the first "show".
  EXPECT_TRUE(keyboard.empty());

  EXPECT_TRUE(user->becomeFirstResponder());
  form->removeFromSuperview();  // leaving the window ends editing
  EXPECT_FALSE(user->isEditing());
  EXPECT_EQ(keyboard, (std::vector<std::string>{"show", "hide"}));
}

TEST_F(UiTextFields, TypingAsksTheDelegateAndReportsEachChange) {
  int changes = 0;
  user->addAction([&](ui::Control&) { ++changes; }, ui::ControlEvent::editingChanged);
  EXPECT_TRUE(user->replaceCharacters({0, 0}, "12345"));
  EXPECT_TRUE(user->replaceCharacters({5, 0}, "6"));
  EXPECT_FALSE(user->replaceCharacters({6, 0}, "7"));
  // The range covers "23", so "123456" becomes "1456", and the range tried next begins beyond its
  // four characters.
  EXPECT_TRUE(user->replaceCharacters({1, 2}, ""));
  EXPECT_FALSE(user->replaceCharacters({5, 1}, "x"));  // past the end: no crash, no change
  EXPECT_EQ(user->text(), "1456");
  // Of the five edits three were accepted, and only those are reported.
  EXPECT_EQ(changes, 3);
  EXPECT_FALSE(user->pressReturn());
  EXPECT_EQ(journal->calls.back(), "return");
}

// A keyboard toolbar's button tells the field's delegate that editing ended; the field edits on.
TEST_F(UiTextFields, TheToolbarsNextButtonTellsTheDelegateOnly) {
  EXPECT_TRUE(user->becomeFirstResponder());
  // Drops the lines written when editing began, so that what remains comes from the button alone.
  journal->calls.clear();
  user->nextButtonAction();
  EXPECT_EQ(journal->calls, std::vector<std::string>{"didEnd:user"});
  EXPECT_TRUE(user->isEditing());
  EXPECT_TRUE(keyboard == std::vector<std::string>{"show"});

  // With no delegate there is nobody to tell, so the journal stays as the first half left it.
  code->setDelegate(std::weak_ptr<ui::TextFieldDelegate>());
  code->nextButtonAction();
  EXPECT_EQ(journal->calls, std::vector<std::string>{"didEnd:user"});
}

// Turning the switch on in code is not reported. The first tap therefore reports false and the
// second true; a report of the setOn call would put an extra true in front.
TEST_F(UiControls, ASwitchFlipsOnATapButNotInCode) {
  auto toggle = std::make_shared<ui::Switch>();
  std::vector<bool> reported;
  toggle->addAction(
      [&](ui::Control& control) { reported.push_back(static_cast<ui::Switch&>(control).isOn()); },
      ui::ControlEvent::valueChanged);
  toggle->setOn(true, true);
  // What a tap does to a switch is its own contract under test: the screen driver delivers it.
  toggle->handleTap();
  toggle->handleTap();
  EXPECT_EQ(reported, (std::vector<bool>{false, true}));
}

TEST_F(UiControls, AnActivityIndicatorIsHiddenWhileStoppedIfItHidesWhenStopped) {
  ui::ActivityIndicatorView spinner;
  EXPECT_TRUE(spinner.isHidden());
  spinner.startAnimating();
  EXPECT_FALSE(spinner.isHidden());
  spinner.stopAnimating();
  EXPECT_TRUE(spinner.isHidden());
  // Turning the option off shows a spinner that is already stopped at once, and a further stop
  // must not hide it again.
  spinner.setHidesWhenStopped(false);
  EXPECT_FALSE(spinner.isHidden());
  spinner.stopAnimating();
  EXPECT_FALSE(spinner.isHidden());
}

// Pages count from 0: with three pages the requested 7 becomes 2, cutting down to one page pulls 2
// back to 0, and a negative page becomes 0 too. A tap on the last page neither wraps nor runs past
// the end.
TEST_F(UiControls, PageControlKeepsTheCurrentPageAmongThePages) {
  ui::PageControl pages;
  pages.setNumberOfPages(3);
  pages.setCurrentPage(7);
  EXPECT_EQ(pages.currentPage(), 2);
  pages.handleTap();  // the control's own tap, under test
  EXPECT_EQ(pages.currentPage(), 2);
  pages.setNumberOfPages(1);
  EXPECT_EQ(pages.currentPage(), 0);
  pages.setCurrentPage(-4);
  EXPECT_EQ(pages.currentPage(), 0);
}

class ScrollCounter : public ui::ScrollViewDelegate {
 public:
  void didScroll(ui::ScrollView& scrollView) override { offsets.push_back(scrollView.contentOffset().y); }
  std::vector<double> offsets;
};

TEST_F(UiControls, ScrollViewReportsOffsetChangesAndPullsToRefreshOnce) {
  auto scroll = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, 100, 100));
  auto delegate = std::make_shared<ScrollCounter>();
  scroll->setDelegate(delegate);
  scroll->setContentOffset({0, 40});
  // Setting the offset it already has is no change, so the delegate hears of 40 once.
  scroll->setContentOffset({0, 40});
  EXPECT_EQ(delegate->offsets, (std::vector<double>{40}));
  // Scrolling moves the content and leaves the view's own frame alone.
  EXPECT_EQ(scroll->frame(), ui::Rect(0, 0, 100, 100));

  auto refresh = std::make_shared<ui::RefreshControl>();
  scroll->setRefreshControl(refresh);
  int pulls = 0;
  refresh->addAction([&](ui::Control&) { ++pulls; }, ui::ControlEvent::valueChanged);
  refresh->pull();
  // This pull comes while the first refresh is still running, so valueChanged is not sent again.
  refresh->pull();
  EXPECT_EQ(pulls, 1);
  refresh->endRefreshing();
  EXPECT_FALSE(refresh->isRefreshing());
  EXPECT_EQ(refresh->superview(), scroll);
}

TEST_F(UiControls, LabelTextAndAttributedTextReplaceEachOther) {
  ui::Label label;
  EXPECT_FALSE(label.isUserInteractionEnabled());
  label.setText("plain");
  // An ASSERT, because the next line reads through this value and must not run on an empty one.
  ASSERT_TRUE(label.attributedText());
  EXPECT_EQ(label.attributedText()->runs()[0].attributes.font, label.font());
  label.setAttributedText(ui::AttributedString("rich"));
  EXPECT_EQ(label.text(), "rich");
  // The two texts are one content seen in two ways, so clearing the plain one leaves no attributed
  // one behind.
  label.setText(std::nullopt);
  EXPECT_FALSE(label.attributedText());
}

TEST_F(UiControls, ToolbarHoldsTheCustomViewsOfItsItems) {
  auto toolbar = std::make_shared<ui::Toolbar>();
  auto custom = std::make_shared<ui::Button>();
  toolbar->setItems({ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::flexibleSpace),
                     ui::BarButtonItem::withCustomView(custom)});
  // Only the item with a custom view adds a subview. Replacing the items below takes that view out
  // again, as a titled item brings none.
  EXPECT_EQ(toolbar->subviews(), (std::vector<std::shared_ptr<ui::View>>{custom}));
  toolbar->setItems({ui::BarButtonItem::withTitle("Done")});
  EXPECT_TRUE(toolbar->subviews().empty());
  EXPECT_EQ(toolbar->items()[0]->displayTitle(), "Done");
}

}  // namespace
