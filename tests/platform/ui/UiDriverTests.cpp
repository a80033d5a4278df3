/*
 * Drives whole screens as a finger and a keyboard would, and checks what they did or why an action
 * was refused. The fixture shows a sign-in form in a navigation stack; a test lays views, sheets
 * or tabs around it, asks the ScreenDriver to act on a query, a row or a title, then compares the
 * failure reason and what the screens recorded. The wording of reasons is thus part of what is
 * tested. Tests call drainMain after presenting or rearranging screens, before a later step
 * depends on the new arrangement.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Color.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/RecordingScreen.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui = platform::ui;
using ui::ViewQuery;

namespace {

// A sign-in form: every kind of control the driver acts on, in a column.
class SignInScreen : public ui::ViewController,
                     public ui::TextFieldDelegate,
                     public ui::GestureRecognizerDelegate {
 public:
  // The controls stand 50 apart and are 40 tall, so tests can place things by number: the button
  // spans y 250 to 290, and the column ends with the banner at 390.
  void loadView() override {
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 390, 844));
    welcome = add<ui::Label>(root, 100);
    welcome->setText("Welcome");
    code = add<ui::TextField>(root, 150);
    code->setAccessibilityIdentifier("code");
    code->setPlaceholder("Code");
    password = add<ui::TextField>(root, 200);
    password->setPlaceholder("Password");
    // A secure field's text is read back as dots, which the test of visible texts relies on.
    password->setSecureTextEntry(true);
    signIn = add<ui::Button>(root, 250);
    signIn->setTitle("Sign in");
    remember = add<ui::Switch>(root, 300);
    remember->setAccessibilityIdentifier("remember");
    banner = add<ui::View>(root, 350);
    banner->setAccessibilityIdentifier("banner");
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // Only the tap recogniser asks this screen about touches. The long press below has no
    // delegate, so a press leaves no "asked about" line among the events.
    tap->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(sharedSelf()));
    tap->addTarget([this](ui::GestureRecognizer&) { events.push_back("banner tapped"); });
    banner->addGestureRecognizer(tap);
    auto press = std::make_shared<ui::LongPressGestureRecognizer>();
    press->addTarget([this](ui::GestureRecognizer& r) {
      // Whatever is not the beginning is written as the end, which is enough for a press that
      // holds still and reports just the two.
      events.push_back(r.state() == ui::GestureRecognizerState::began ? "press began" : "press ended");
    });
    banner->addGestureRecognizer(press);
    setView(root);
    // Gives the button a name for outlet queries, separate from its title; it has no accessibility
    // identifier.
    registerOutlet("signInButton", signIn);
  }
  // The closures read the controls when an event arrives, so a line shows the text or state after
  // the change. They hold this without owning it, which works because the screen owns the controls
  // that hold them.
  void viewDidLoad() override {
    code->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(sharedSelf()));
    signIn->addAction([this](ui::Control&) { events.push_back("sign in with " + code->text()); },
                      ui::ControlEvent::touchUpInside);
    code->addAction([this](ui::Control&) { events.push_back("changed to " + code->text()); },
                    ui::ControlEvent::editingChanged);
    remember->addAction([this](ui::Control&) { events.push_back(remember->isOn() ? "remember" : "forget"); },
                        ui::ControlEvent::valueChanged);
  }
  bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& text) override {
    // Allows at most four bytes after the edit. Typing "12345" key by key fails at the fifth, as 4
    // - 0 + 1 is 5. Only the code field has this delegate, so the password is not limited.
    return field.text().size() - range.length + text.size() <= 4;
  }
  bool shouldBeginEditing(ui::TextField&) override { return codeEditable; }
  bool shouldReceiveTouch(ui::GestureRecognizer&, const std::shared_ptr<ui::View>& touched) override {
    // Written before the answer, so a touch that is refused can still be seen to have been asked
    // about.
    events.push_back("asked about " + touched->accessibilityIdentifier());
    return bannerTakesTouches;
  }

  std::shared_ptr<ui::Label> welcome;
  std::shared_ptr<ui::TextField> code, password;
  std::shared_ptr<ui::Button> signIn;
  std::shared_ptr<ui::Switch> remember;
  std::shared_ptr<ui::View> banner;
  std::vector<std::string> events;
  // This and the next flag are what tests switch off to make the screen refuse an edit or a touch.
  bool codeEditable = true;
  bool bannerTakesTouches = true;

 private:
  // Returns the view with its own type, so loadView can go on to set what only a label, field or
  // button has.
  template <class T>
  std::shared_ptr<T> add(const std::shared_ptr<ui::View>& root, double y) {
    auto view = std::make_shared<T>(ui::Rect(20, y, 350, 40));
    root->addSubview(view);
    return view;
  }
  std::shared_ptr<SignInScreen> sharedSelf() {
    // shared_from_this yields a pointer to a base class. It has to come down to this class first,
    // from where it converts to either of the delegate interfaces. The screen must already be held
    // by a shared pointer when this runs.
    return std::static_pointer_cast<SignInScreen>(shared_from_this());
  }
};

class UiDriver : public uitest::UiFixture {
 protected:
  // Navigation and form are built by their initialisers before this body runs. Tests keep the
  // window to swap its root or to lay views over every screen.
  UiDriver() { window = showInKeyWindow(navigation); }

  std::shared_ptr<SignInScreen> form = std::make_shared<SignInScreen>();
  std::shared_ptr<ui::NavigationController> navigation =
      ui::NavigationController::withRootViewController(form);
  std::shared_ptr<ui::Window> window;
  ui::ScreenDriver driver;
};

TEST_F(UiDriver, FindsViewsByEveryKindOfName) {
  EXPECT_EQ(driver.find(ViewQuery::identifier("code")), form->code);
  EXPECT_EQ(driver.find(ViewQuery::outlet("signInButton")), form->signIn);
  EXPECT_EQ(driver.find(ViewQuery::title("Sign in")), form->signIn);
  EXPECT_EQ(driver.find(ViewQuery::text("Welcome")), form->welcome);
  // The empty password field shows its placeholder, and that counts as its text.
  EXPECT_EQ(driver.find(ViewQuery::text("Password")), form->password);
  EXPECT_EQ(driver.find(ViewQuery::any("remember")), form->remember);
  // The name does match, but a label; asking for a button yields null and not a view of the wrong
  // type.
  EXPECT_EQ(driver.find<ui::Button>(ViewQuery::any("Welcome")), nullptr);
  // A hidden view is left out of a search, though a tap on one can still say that it is hidden, as
  // the next test shows.
  form->welcome->setHidden(true);
  EXPECT_EQ(driver.find(ViewQuery::text("Welcome")), nullptr);
}

// Each case puts one obstacle in the way of the same button and expects a reason that names that
// obstacle. A button that is present but unusable is told apart from one that is gone.
TEST_F(UiDriver, TapsFailWithAReasonWhenAPersonCouldNotTap) {
  const struct {
    const char* label;
    void (*arrange)(SignInScreen&);
    const char* reason;
  } cases[] = {
      {"disabled", [](SignInScreen& s) { s.signIn->setEnabled(false); }, "title \"Sign in\" is disabled"},
      {"hidden", [](SignInScreen& s) { s.signIn->setHidden(true); }, "title \"Sign in\" is hidden"},
      {"inside a transparent view", [](SignInScreen& s) { s.view()->setAlpha(0); },
       "title \"Sign in\" is hidden"},
      {"not interactive", [](SignInScreen& s) { s.signIn->setUserInteractionEnabled(false); },
       "title \"Sign in\" does not take touches"},
      {"covered",
       [](SignInScreen& s) {
         // Spans y 240 to 340, over the button at 250 to 290, and lies on top because it is added
         // last.
         auto cover = std::make_shared<ui::View>(ui::Rect(0, 240, 390, 100));
         s.view()->addSubview(cover);
       },
       "title \"Sign in\" is covered by another view"},
      {"gone", [](SignInScreen& s) { s.signIn->removeFromSuperview(); },
       "nothing visible matches title \"Sign in\""},
  };
  for (const auto& [label, arrange, reason] : cases) {
    // A new screen for each case, so that one obstacle does not carry over into the next.
    auto screen = std::make_shared<SignInScreen>();
    window->setRootViewController(screen);
    arrange(*screen);
    auto result = driver.tap(ViewQuery::title("Sign in"));
    EXPECT_FALSE(result) << label;
    EXPECT_EQ(result.failureReason(), reason) << label;
    // A refused tap must have no effect either: the button's action would have written a line
    // here.
    EXPECT_TRUE(screen->events.empty()) << label;
  }
}

TEST_F(UiDriver, OfTwoViewsOfOneTitleTheUncoveredOneIsMeant) {
  auto cover = std::make_shared<ui::View>(ui::Rect(0, 240, 390, 100));
  form->view()->addSubview(cover);
  auto over = std::make_shared<ui::Button>();
  over->setTitle("Sign in");
  // At y 400 this button is clear of the cover, which ends at 340, while the form's button of the
  // same title lies under it.
  over->setFrame({0, 400, 200, 44});
  int overTaps = 0;
  over->addAction([&](ui::Control&) { ++overTaps; }, ui::ControlEvent::touchUpInside);
  form->view()->addSubview(over);
  EXPECT_EQ(driver.find(ViewQuery::title("Sign in")), over);
  EXPECT_TRUE(driver.tap(ViewQuery::title("Sign in")));
  EXPECT_EQ(overTaps, 1);
  // With one match left the search returns it although it is covered. Cover decides between
  // several matches; it does not take a view out of the search.
  over->removeFromSuperview();
  EXPECT_EQ(driver.find(ViewQuery::title("Sign in")), form->signIn) << "covered, when it is the only one";
}

// A name that a covered button shows as its title and an uncovered label as its text: the label a
// finger reaches is meant, whichever kind of name is tried first.
TEST_F(UiDriver, AMatchInReachIsMeantWhicheverKindOfNameItIs) {
  auto cover = std::make_shared<ui::View>(ui::Rect(0, 240, 390, 100));
  form->view()->addSubview(cover);
  auto value = std::make_shared<ui::Label>(ui::Rect(20, 400, 350, 40));
  value->setText("Sign in");
  // A label ignores touches unless told otherwise, so without this its recogniser would not be
  // reached.
  value->setUserInteractionEnabled(true);
  int valueTaps = 0;
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget([&](ui::GestureRecognizer&) { ++valueTaps; });
  value->addGestureRecognizer(tap);
  form->view()->addSubview(value);

  EXPECT_EQ(driver.find(ViewQuery::any("Sign in")), value);
  EXPECT_TRUE(driver.tap(ViewQuery::any("Sign in")));
  EXPECT_EQ(valueTaps, 1);
  // The covered button shares the name, so this makes sure that its action did not run as well.
  EXPECT_TRUE(form->events.empty());
  // The reason quotes the bare name here, because this kind of query has no "title" or "text" to
  // put in front of it.
  value->removeFromSuperview();
  EXPECT_EQ(driver.tap(ViewQuery::any("Sign in")).failureReason(), "\"Sign in\" is covered by another view")
      << "covered, when it is the only one";
}

TEST_F(UiDriver, ATapReachesRecognisersThenTheControlAndRunsTheQueue) {
  auto next = std::make_shared<ui::ViewController>();
  // Presents with animation, yet the test checks right after the tap that the screen has appeared,
  // so the driver has to run the queued work before it returns.
  form->signIn->addAction([&](ui::Control&) { form->present(next, true); }, ui::ControlEvent::touchUpInside);
  auto dismissKeyboard = std::make_shared<ui::TapGestureRecognizer>();
  int rootTaps = 0;
  dismissKeyboard->addTarget([&](ui::GestureRecognizer&) { ++rootTaps; });
  // Put on the root, above both the button and the banner, to show which taps travel up to it and
  // which are kept by a control.
  form->view()->addGestureRecognizer(dismissKeyboard);

  EXPECT_TRUE(driver.tap(ViewQuery::title("Sign in")));
  EXPECT_EQ(rootTaps, 0) << "a control takes its own taps";
  EXPECT_EQ(next->appearanceState(), ui::AppearanceState::appeared) << "the presentation has completed";
  next->dismiss(false);

  // The banner is no control, so one tap is heard by its own recogniser and by the root's.
  EXPECT_TRUE(driver.tap(ViewQuery::identifier("banner")));
  EXPECT_EQ(rootTaps, 1);
  // The banner now refuses, but the root's recogniser still answers, so the tap as a whole counts
  // as done.
  form->bannerTakesTouches = false;
  auto refused = driver.tap(ViewQuery::identifier("banner"));
  EXPECT_EQ(rootTaps, 2) << "the root's recogniser still hears it";
  EXPECT_TRUE(refused);
  // The first line ends in a space because the code field is empty. The last question has no
  // "banner tapped" after it, since that touch was refused.
  EXPECT_EQ(form->events, (std::vector<std::string>{"sign in with ", "asked about banner", "banner tapped",
                                                    "asked about banner"}));

  // With the root's recogniser gone nothing hears a tap on the label, and the driver says so where
  // it could have reported an idle success.
  form->view()->removeGestureRecognizer(dismissKeyboard);
  auto nothing = driver.tap(ViewQuery::text("Welcome"));
  EXPECT_EQ(nothing.failureReason(), "nothing at text \"Welcome\" responds to a tap");
}

TEST_F(UiDriver, LongPressBeginsThenEnds) {
  EXPECT_TRUE(driver.longPress(ViewQuery::identifier("banner")));
  EXPECT_EQ(form->events, (std::vector<std::string>{"press began", "press ended"}));
  // The form gives the button no press recogniser, so there is nothing for a long press to begin.
  EXPECT_FALSE(driver.longPress(ViewQuery::title("Sign in")));
}

TEST_F(UiDriver, TypingGoesThroughTheFieldsDelegateOneCharacterAtATime) {
  // The fifth key is refused by the delegate, yet typing as a whole succeeds: the key was pressed,
  // it merely had no effect.
  EXPECT_TRUE(driver.typeText(ViewQuery::identifier("code"), "12345"));
  EXPECT_EQ(form->code->text(), "1234");
  EXPECT_TRUE(form->code->isFirstResponder());
  EXPECT_EQ(form->events,
            (std::vector<std::string>{"changed to 1", "changed to 12", "changed to 123", "changed to 1234"}));
  // The "ä" takes two bytes, so typing has to go by character for the word to arrive whole.
  // Starting here also takes the focus from the code field.
  EXPECT_TRUE(driver.typeText(ViewQuery::text("Password"), "pässword"));
  EXPECT_EQ(form->password->text(), "pässword");
  EXPECT_FALSE(form->code->isFirstResponder());

  form->codeEditable = false;
  // Leaves no field in editing, so the failure below is about the code field's own refusal.
  form->password->resignFirstResponder();
  EXPECT_EQ(driver.typeText(ViewQuery::identifier("code"), "9").failureReason(),
            "identifier \"code\" does not start editing");
  EXPECT_EQ(driver.typeText(ViewQuery::title("Sign in"), "9").failureReason(),
            "title \"Sign in\" is not a text field");
}

// A field whose tap hands the caret on, as the results' bar that opens the query screen: the keys go
// where the caret went, and when no field took it the typing fails and says so.
TEST_F(UiDriver, TypingGoesWhereTheTapLeftTheCaret) {
  // The action captures this variable by reference, so setting it to null later changes what the
  // next hand-over does: the password field gives up the caret and no other field takes it.
  std::shared_ptr<ui::TextField> handedTo = form->code;
  form->password->addAction(
      [&](ui::Control&) {
        // The hand-over is queued, not done on the spot. The driver has to run the queue between
        // its tap and the first key, or "1" would land in the password field.
        platform::DispatchQueue::main()->async([&] {
          form->password->resignFirstResponder();
          if (handedTo) handedTo->becomeFirstResponder();
        });
      },
      ui::ControlEvent::editingDidBegin);

  ASSERT_TRUE(driver.typeText(ViewQuery::text("Password"), "12"));
  EXPECT_EQ(form->code->text(), "12");
  EXPECT_TRUE(form->code->isFirstResponder());
  // Not one key may have reached the field that was tapped.
  EXPECT_EQ(form->password->text(), "");

  // Ends the editing left by the first half, so the second attempt starts with no field in focus.
  form->code->resignFirstResponder();
  handedTo = nullptr;
  EXPECT_EQ(driver.typeText(ViewQuery::text("Password"), "34").failureReason(),
            "text \"Password\" gave up the focus after the tap and no field took it: nothing was typed");
  EXPECT_EQ(form->password->text(), "");
  EXPECT_EQ(form->code->text(), "12");
}

// Digit boxes hand the caret on after each digit, as a texted code's fields do: each key goes where
// the caret is as it is pressed, and where the caret leaves every field the typing stops and says what
// was typed and what was not.
TEST_F(UiDriver, EachKeyGoesWhereTheCaretIsAsItIsPressed) {
  const struct Case {
    const char* name;
    // The box after which the caret goes to no field; none: the last box keeps it.
    std::optional<std::size_t> caretLeavesAfter;
    // What each box holds at the end, in order; an empty string is a box no key reached.
    std::vector<std::string> boxes;
    // A part of the expected reason, or empty where the typing should succeed.
    std::string failure;
  } cases[] = {
      {"the caret handed on after each digit", std::nullopt, {"1", "2", "3"}, ""},
      {"the caret leaving the boxes", 1, {"1", "2", ""}, "\"12\" was typed, \"3\" was not"},
  };
  for (const auto& each : cases) {
    std::vector<std::shared_ptr<ui::TextField>> boxes;
    for (int place = 0; place < 3; ++place) {
      // Boxes 50 wide stand 60 apart, so they never overlap and a tap on one cannot meet its
      // neighbour.
      auto box = std::make_shared<ui::TextField>(ui::Rect(20 + 60 * place, 450, 50, 40));
      box->setAccessibilityIdentifier("box" + std::to_string(place + 1));
      form->view()->addSubview(box);
      boxes.push_back(box);
    }
    // The actions are added once all the boxes exist, since each looks up the one after it. The
    // place is captured by value, because the loop goes on counting; the vector is captured by
    // reference and lives until the round ends.
    for (std::size_t place = 0; place < boxes.size(); ++place) {
      boxes[place]->addAction(
          [&, place](ui::Control&) {
            // The last box keeps the caret, and stopping here also keeps the lookup below from
            // reading past the vector.
            if (place + 1 == boxes.size()) return;
            boxes[place]->resignFirstResponder();
            // An empty optional is unequal to any place, so in the first case the caret moves on
            // after each digit. In the second it equals place 1, the second box: "2" is typed
            // there, then no field has the caret and "3" has nowhere to go.
            if (each.caretLeavesAfter != place) boxes[place + 1]->becomeFirstResponder();
          },
          ui::ControlEvent::editingChanged);
    }

    const auto typed = driver.typeText(ViewQuery::identifier("box1"), "123");
    EXPECT_EQ(typed.succeeded(), each.failure.empty()) << each.name;
    if (!each.failure.empty()) {
      // Looks for the telling part of the reason only, and prints the whole of it when that part
      // is missing.
      EXPECT_NE(typed.failureReason().find(each.failure), std::string::npos) << each.name << ": " << typed.failureReason();
    }
    for (std::size_t place = 0; place < boxes.size(); ++place) {
      EXPECT_EQ(boxes[place]->text(), each.boxes[place]) << each.name << ", box " << place + 1;
    }
    // Takes the boxes away so that "box1" in the next case means the new one, and so that no
    // action is left on the form pointing at this round's vector.
    for (const auto& box : boxes) box->removeFromSuperview();
  }
}

// A person's keystrokes come slower than the main queue runs: what each key set off has run before
// the next, so a long text typed leaves no pile of work (each holding what was typed) behind it.
TEST_F(UiDriver, TypingALongTextRunsEachKeystrokesWorkBeforeTheNextKey) {
  auto notes = std::make_shared<ui::TextField>(ui::Rect(20, 400, 350, 40));
  notes->setPlaceholder("Notes");
  form->view()->addSubview(notes);
  int waiting = 0;
  // The highest number of jobs seen waiting at once, which the final count alone would not reveal.
  int mostWaiting = 0;
  notes->addAction(
      [&](ui::Control&) {
        // Each change counts one job in and the queued job counts it out. With the queue run
        // between keys the peak stays at 1; with the queue left until the end it would climb to
        // 1048576, one for each letter.
        mostWaiting = std::max(mostWaiting, ++waiting);
        platform::DispatchQueue::main()->async([&waiting] { --waiting; });
      },
      ui::ControlEvent::editingChanged);
  const std::string text(1024 * 1024, 'k');

  ASSERT_TRUE(driver.typeText(ViewQuery::text("Notes"), text));
  // Sizes are compared, not the texts, so a failure prints two numbers and not a million letters.
  EXPECT_EQ(notes->text().size(), text.size());
  EXPECT_EQ(waiting, 0);
  EXPECT_EQ(mostWaiting, 1);
}

// A multi-line text area shows what it holds, or its name while empty, and takes typing as a
// field does; one that cannot be edited refuses it.
TEST_F(UiDriver, ATextViewIsPrintedAndTypedIntoByItsName) {
  auto message = std::make_shared<ui::TextView>(ui::Rect(20, 400, 350, 120));
  message->setAccessibilityIdentifier("message");
  form->view()->addSubview(message);
  int changes = 0;
  // Registered with the text view as the object, because the notices of this one view are what is
  // being counted.
  auto observation = platform::NotificationCenter::defaultCenter().addObserver(
      ui::TextView::kTextDidChangeNotification, message.get(), [&changes](const platform::Notification&) { ++changes; });
  // The area is empty here, so it is printed by its identifier in brackets; once it holds text it
  // is printed by that text in quotes.
  EXPECT_NE(ui::ScreenRenderer::renderKeyWindow().find("TextView [message]\n"), std::string::npos)
      << ui::ScreenRenderer::renderKeyWindow();

  ASSERT_TRUE(driver.typeText(ViewQuery::any("message"), "Hé"));
  // Found by what it shows after the first typing, no longer by its identifier. The new letters
  // have to go after the old ones to give "Héllo".
  ASSERT_TRUE(driver.typeText(ViewQuery::any("Hé"), "llo"));
  EXPECT_EQ(message->text(), "Héllo");
  // One notice for each character typed, two and then three; the "é" counts once although it takes
  // two bytes.
  EXPECT_EQ(changes, 5);
  EXPECT_NE(ui::ScreenRenderer::renderKeyWindow().find("TextView \"Héllo\" (editing)\n"), std::string::npos)
      << ui::ScreenRenderer::renderKeyWindow();

  // The area is still being edited from the typing above. It gives up the focus first, so that the
  // refusal comes from its being read-only.
  message->resignFirstResponder();
  message->setEditable(false);
  EXPECT_EQ(driver.typeText(ViewQuery::any("message"), "!").failureReason(), "\"message\" does not start editing");
  EXPECT_NE(ui::ScreenRenderer::renderKeyWindow().find("TextView \"Héllo\" (read-only)\n"), std::string::npos)
      << ui::ScreenRenderer::renderKeyWindow();
  // The closure refers to a local variable, so the observer is removed before that variable goes
  // out of scope.
  observation.invalidate();
}

// With no field in editing the key has nowhere to go and is refused. After typing, the code field
// still has the focus, so the key raises its editingDidEndOnExit event with no query naming the
// field.
TEST_F(UiDriver, TheReturnKeyGoesToTheFieldBeingEdited) {
  EXPECT_EQ(driver.pressReturn().failureReason(), "no text field is being edited");
  form->code->addAction([this](ui::Control&) { form->events.push_back("returned"); },
                        ui::ControlEvent::editingDidEndOnExit);
  ASSERT_TRUE(driver.typeText(ViewQuery::identifier("code"), "12"));
  EXPECT_TRUE(driver.pressReturn());
  EXPECT_EQ(form->events.back(), "returned");
}

TEST_F(UiDriver, TogglingASwitchFlipsItAndReportsTheChange) {
  EXPECT_TRUE(driver.toggleSwitch(ViewQuery::identifier("remember")));
  EXPECT_TRUE(form->remember->isOn());
  form->remember->setEnabled(false);
  EXPECT_EQ(driver.toggleSwitch(ViewQuery::identifier("remember")).failureReason(),
            "identifier \"remember\" is disabled");
  EXPECT_EQ(driver.toggleSwitch(ViewQuery::identifier("code")).failureReason(),
            "identifier \"code\" is not a switch");
  // A single line shows that neither of the two refused attempts flipped the switch.
  EXPECT_EQ(form->events, (std::vector<std::string>{"remember"}));
}

class Accounts : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  int numberOfRows(ui::TableView&, int) override { return count; }
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& at) override {
    auto cell = table.dequeueReusableCell("account", at);
    // Set on each request, because a dequeued cell may still show the row it was used for before.
    cell->textLabel()->setText("account" + std::to_string(at.row));
    return cell;
  }
  void didSelectRow(ui::TableView&, const ui::IndexPath& at) override { selected.push_back(at.row); }
  std::vector<int> selected;
  // More rows than the table can show at once, so reaching a late one needs scrolling. A test
  // lowers this for a shorter list.
  int count = 40;
};

// A table of forty accounts below the form, whose taps the accounts record.
std::shared_ptr<ui::TableView> addAccountsTable(ui::ViewController& screen, const std::shared_ptr<Accounts>& accounts) {
  // Starts at y 400, below the banner that ends at 390, so the table covers none of the form's
  // controls.
  auto table = std::make_shared<ui::TableView>(ui::Rect(0, 400, 390, 440));
  table->registerCell("account", [] { return std::make_shared<ui::TableViewCell>(); });
  table->setDataSource(accounts);
  table->setDelegate(accounts);
  screen.view()->addSubview(table);
  return table;
}

TEST_F(UiDriver, RowsAreTappedByIndexOrByWhatTheyShow) {
  auto accounts = std::make_shared<Accounts>();
  auto table = addAccountsTable(*form, accounts);
  auto keyboardDismissal = std::make_shared<ui::TapGestureRecognizer>();
  // The recogniser hears the tap and lets the row have it too. The end of the test turns this
  // round and the row loses the tap.
  keyboardDismissal->setCancelsTouchesInView(false);
  form->view()->addGestureRecognizer(keyboardDismissal);

  EXPECT_TRUE(driver.tapRow({0, 35}));
  // The tap on row 35 has left the list far down, so this row is on screen and is found by its
  // label; the row, not the label, takes the tap.
  EXPECT_TRUE(driver.tap(ViewQuery::text("account33")));
  EXPECT_EQ(accounts->selected, (std::vector<int>{35, 33}));
  // Rows count from 0, so 39 is the last of the forty and 40 the first that is missing.
  EXPECT_EQ(driver.tapRow({0, 40}).failureReason(), "row 0.40 does not exist");
  // The list still stands near its end. Row 1 is out of sight there, and with scrolling switched
  // off the driver cannot bring it back.
  table->setScrollEnabled(false);
  EXPECT_EQ(driver.tapRow({0, 1}).failureReason(), "row 0.1 is out of sight and the table does not scroll");

  keyboardDismissal->setCancelsTouchesInView(true);
  // The tap itself succeeds because the recogniser answers it, but the row is not selected.
  EXPECT_TRUE(driver.tap(ViewQuery::text("account34")));
  EXPECT_EQ(accounts->selected.size(), 2U) << "a recogniser that cancels touches keeps the row from the tap";
}

TEST_F(UiDriver, AlertActionsBarItemsTabsAndTheBackButton) {
  // Asked while only the form is showing: no alert is up, and the form is the first screen of its
  // stack.
  EXPECT_EQ(driver.tapAlertAction("OK").failureReason(), "no alert is showing");
  EXPECT_EQ(driver.goBack().failureReason(), "there is no screen to go back to");

  int edits = 0;
  auto edit = ui::BarButtonItem::withTitle("Edit", ui::BarButtonItemStyle::plain,
                                           [&](ui::BarButtonItem&) { ++edits; });
  form->navigationItem().setRightBarButtonItem(edit);
  // A title query reaches bar items as well as views on the screen.
  EXPECT_TRUE(driver.tap(ViewQuery::title("Edit")));
  edit->setEnabled(false);
  EXPECT_EQ(driver.tap(ViewQuery::title("Edit")).failureReason(), "bar button \"Edit\" is disabled");
  // Still one, so the tap on the disabled item did not run its action.
  EXPECT_EQ(edits, 1);

  // A button standing in for an item is tapped by its image's name.
  auto back = std::make_shared<ui::Button>(ui::Rect(0, 0, 30, 30));
  back->setImage(ui::Image::make("arrow-back", {24, 24}));
  int backs = 0;
  back->addAction([&](ui::Control&) { ++backs; }, ui::ControlEvent::touchUpInside);
  // Takes the left side of the bar, away from the "Edit" item on the right, and is replaced by the
  // badge case further down.
  form->navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));
  EXPECT_TRUE(driver.tap(ViewQuery::title("arrow-back")));
  EXPECT_EQ(backs, 1);
  back->setEnabled(false);
  EXPECT_EQ(driver.tap(ViewQuery::title("arrow-back")).failureReason(),
            "bar button \"arrow-back\" is disabled");
  // A button inside the view standing in for an item (a button with its badge) is named the same.
  auto badged = std::make_shared<ui::View>(ui::Rect(0, 0, 45, 45));
  auto attach = std::make_shared<ui::Button>(ui::Rect(0, 0, 45, 45));
  attach->setTitle("\xEE\xA4\x85");
  // The tap below goes by this identifier, through the plain view that the item wraps around the
  // button.
  attach->setAccessibilityIdentifier("attachButton");
  int attaches = 0;
  attach->addAction([&](ui::Control&) { ++attaches; }, ui::ControlEvent::touchUpInside);
  badged->addSubview(attach);
  // The badge covers the button's upper right corner, from 27,4 to 45,22, and must not keep the
  // tap from the button beneath.
  badged->addSubview(std::make_shared<ui::Label>(ui::Rect(27, 4, 18, 18)));
  form->navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(badged));
  EXPECT_TRUE(driver.tap(ViewQuery::any("attachButton")));
  EXPECT_EQ(attaches, 1);

  auto detail = std::make_shared<ui::ViewController>();
  navigation->pushViewController(detail, false);
  EXPECT_TRUE(driver.goBack());
  // The form is on top again, so the back button popped the screen that was just pushed.
  EXPECT_EQ(navigation->topViewController(), form);

  std::vector<std::string> handled;
  auto alert = ui::AlertController::make("Remove?", std::nullopt, ui::AlertControllerStyle::alert);
  alert->addAction(ui::AlertAction::make("Remove", ui::AlertActionStyle::destructive,
                                         [&](ui::AlertAction&) { handled.push_back("removed"); }));
  form->present(alert, true);
  // Nothing is drained after presenting, so the alert has to count as the top screen at once, even
  // with animation asked for.
  EXPECT_EQ(driver.topMostScreen(), alert);
  // A title the alert lacks is refused and leaves the alert up for the next line.
  EXPECT_EQ(driver.tapAlertAction("Keep").failureReason(), "the alert has no action \"Keep\"");
  EXPECT_TRUE(driver.tapAlertAction("Remove"));
  EXPECT_EQ(handled, (std::vector<std::string>{"removed"}));
  // Choosing an action also closes the alert, which makes the form the top screen again.
  EXPECT_EQ(driver.topMostScreen(), form);

  auto tabs = std::make_shared<ui::TabBarController>();
  auto second = std::make_shared<ui::ViewController>();
  // No tab bar item is set, so the tab takes its name from the controller's title.
  second->setTitle("Second");
  tabs->setViewControllers({navigation, second}, false);
  // The same navigation stack now sits inside a tab container, and the top screen has to be worked
  // out through both.
  window->setRootViewController(tabs);
  EXPECT_TRUE(driver.tap(ViewQuery::title("Second")));
  EXPECT_EQ(tabs->selectedViewController(), second);
  EXPECT_EQ(driver.topMostScreen(), second);
}

TEST_F(UiDriver, AnUntitledButtonIsTappedByTheNameOfThePictureItShows) {
  int drops = 0;
  auto dropDown = std::make_shared<ui::Button>(ui::Rect(20, 400, 40, 40));
  dropDown->setImage(ui::Image::make("drop_down_light", {24, 24}));
  dropDown->addAction([&](ui::Control&) { ++drops; }, ui::ControlEvent::touchUpInside);
  form->view()->addSubview(dropDown);
  auto titled = std::make_shared<ui::Button>(ui::Rect(20, 450, 200, 40));
  titled->setTitle("More");
  titled->setImage(ui::Image::make("more_light", {24, 24}));
  form->view()->addSubview(titled);
  // The query below uses the very name the printed screen shows, so the printed form is checked
  // first and the test stops here if it differs.
  ASSERT_NE(ui::ScreenRenderer::renderKeyWindow().find("Button [drop_down_light]\n"), std::string::npos)
      << ui::ScreenRenderer::renderKeyWindow();

  EXPECT_TRUE(driver.tap(ViewQuery::any("drop_down_light")));
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(driver.find(ViewQuery::image("drop_down_light")), dropDown);
  EXPECT_EQ(driver.find(ViewQuery::any("more_light")), nullptr) << "a button that shows a title goes by it";
}

// A tab and a bar button of one title: a tap by title takes the bar button, a tap on the tab the tab.
TEST_F(UiDriver, ATabIsTappedByItsTitleWhereABarButtonShowsTheSame) {
  int settingsOpened = 0;
  form->navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withTitle(
      "Settings", ui::BarButtonItemStyle::plain, [&](ui::BarButtonItem&) { ++settingsOpened; }));
  auto settings = std::make_shared<ui::ViewController>();
  // Gives the tab the same title as the bar button above, so the name alone does not say which of
  // the two is meant.
  settings->setTabBarItem(std::make_shared<ui::TabBarItem>("Settings", nullptr, nullptr));
  navigation->setTabBarItem(std::make_shared<ui::TabBarItem>("Codes", nullptr, nullptr));
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({navigation, settings}, false);
  window->setRootViewController(tabs);
  drainMain();

  EXPECT_TRUE(driver.tap(ViewQuery::title("Settings")));
  EXPECT_EQ(settingsOpened, 1);
  // The bar button took the tap, so the tabs have not moved.
  EXPECT_EQ(tabs->selectedViewController(), navigation);
  EXPECT_EQ(driver.tapTab("Alerts").failureReason(), "no tab \"Alerts\" is showing");
  EXPECT_TRUE(driver.tapTab("Settings"));
  EXPECT_EQ(tabs->selectedViewController(), settings);
  // Still one: choosing the tab did not run the bar button's action.
  EXPECT_EQ(settingsOpened, 1);

  // Presented from the tab container itself, so the new screen lies over the tab bar too and not
  // just over one tab.
  tabs->present(std::make_shared<ui::ViewController>(), false);
  drainMain();
  EXPECT_EQ(driver.tapTab("Codes").failureReason(), "the tab \"Codes\" is covered by another view");
}

// A sheet whose card closes it when a tap lands beside the card, as an option sheet does.
class CardSheet : public ui::ViewController, public ui::GestureRecognizerDelegate {
 public:
  void loadView() override {
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 390, 844));
    // The card fills y 600 to 844, which leaves everything above it as the place beside the card.
    card = std::make_shared<ui::View>(ui::Rect(0, 600, 390, 244));
    auto option = std::make_shared<ui::Button>(ui::Rect(20, 20, 350, 40));
    option->setTitle("Scan a code");
    card->addSubview(option);
    root->addSubview(card);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // Touches still go on to the views, so this recogniser does not take them away from the option
    // on the card.
    tap->setCancelsTouchesInView(false);
    tap->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(
        std::static_pointer_cast<CardSheet>(shared_from_this())));
    // The sheet closes itself. This also serves when it is the first screen of a presented stack:
    // the whole stack goes.
    tap->addTarget([this](ui::GestureRecognizer&) { dismiss(false); });
    root->addGestureRecognizer(tap);
    setView(root);
  }
  bool shouldReceiveTouch(ui::GestureRecognizer&, const std::shared_ptr<ui::View>& touched) override {
    // Refuses the card and anything inside it, so only a touch on the root around the card closes
    // the sheet.
    return touched != card && !touched->isDescendant(*card);
  }
  std::shared_ptr<ui::View> card;
};

TEST_F(UiDriver, ATapBesideAPresentedCardReachesTheScreenBehindTheCard) {
  EXPECT_EQ(driver.tapBesidePresented().failureReason(), "no screen is presented");
  auto full = std::make_shared<ui::ViewController>();
  full->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
  form->present(full, false);
  drainMain();
  // Takes the full bounds of the presented view, so no point is left that is not content.
  auto cover = std::make_shared<ui::View>(full->view()->bounds());
  full->view()->addSubview(cover);
  EXPECT_EQ(driver.tapBesidePresented().failureReason(), "the presented screen leaves no space beside its content");
  // This screen has to be gone before the form can present the sheet of the next case.
  full->dismiss(false);
  drainMain();

  auto sheet = std::make_shared<CardSheet>();
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
  form->present(sheet, false);
  drainMain();
  EXPECT_TRUE(driver.tapBesidePresented());
  EXPECT_EQ(form->presentedViewController(), nullptr);

  // The same card as the first screen of a presented navigation stack, its backdrop its own view.
  auto stack = ui::NavigationController::withRootViewController(std::make_shared<CardSheet>());
  // With the bar hidden, only the sheet's own root lies around the card, as in the case before.
  stack->setNavigationBarHidden(true, false);
  stack->setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
  form->present(stack, false);
  drainMain();
  EXPECT_TRUE(driver.tapBesidePresented());
  drainMain();
  EXPECT_EQ(form->presentedViewController(), nullptr);
}

// Left items take the place of the back button, as on a phone, unless the screen asks for both.
TEST_F(UiDriver, LeftItemsShowInsteadOfTheBackButtonUnlessTheyAskForBoth) {
  auto pushed = std::make_shared<ui::ViewController>();
  pushed->navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withImage(
      ui::Image::make("nav_back", {24, 24}), ui::BarButtonItemStyle::plain));
  navigation->pushViewController(pushed, false);
  drainMain();
  const auto screen = ui::ScreenRenderer::renderKeyWindow();
  EXPECT_EQ(screen.find("BackButton"), std::string::npos) << screen;
  EXPECT_NE(screen.find("BarButton [nav_back]"), std::string::npos) << screen;
  // No title means that the bar offers no back button; goBack then refuses although there is a
  // screen beneath.
  EXPECT_FALSE(navigation->navigationBar()->backButtonTitle());
  EXPECT_EQ(driver.goBack().failureReason(), "the back button is hidden");

  // Changed while the screen is already showing. The bar has to follow at once, as the next line
  // reads it with nothing drained in between.
  pushed->navigationItem().setLeftItemsSupplementBackButton(true);
  EXPECT_EQ(navigation->navigationBar()->backButtonTitle(), "Back");
  EXPECT_NE(ui::ScreenRenderer::renderKeyWindow().find("BackButton \"Back\""), std::string::npos);
  EXPECT_TRUE(driver.goBack());
  EXPECT_EQ(navigation->topViewController(), form);
}

// A card presented over the screens takes the finger: the rows, bars and tabs behind it are out
// of reach until it goes.
TEST_F(UiDriver, WhatAPresentedCardCoversCannotBeTouched) {
  auto accounts = std::make_shared<Accounts>();
  addAccountsTable(*form, accounts);
  int edits = 0;
  form->navigationItem().setRightBarButtonItem(
      ui::BarButtonItem::withTitle("Edit", ui::BarButtonItemStyle::plain, [&](ui::BarButtonItem&) { ++edits; }));
  auto tabs = std::make_shared<ui::TabBarController>();
  auto second = std::make_shared<ui::ViewController>();
  second->setTitle("Second");
  tabs->setViewControllers({navigation, second}, false);
  window->setRootViewController(tabs);
  auto card = std::make_shared<ui::ViewController>();
  // Presented from the outermost container, so one card covers the rows, the navigation bar and
  // the tab bar together.
  tabs->present(card, false);
  drainMain();

  EXPECT_EQ(driver.tapRow({0, 1}).failureReason(), "row 0.1 is covered by another view");
  EXPECT_EQ(driver.tap(ViewQuery::title("Edit")).failureReason(),
            "the bar button \"Edit\" is covered by another view");
  EXPECT_EQ(driver.tap(ViewQuery::title("Second")).failureReason(),
            "the tab \"Second\" is covered by another view");
  // A refusal has to be without effect as well: no row chosen, no edit made, no tab changed.
  EXPECT_TRUE(accounts->selected.empty());
  EXPECT_EQ(edits, 0);
  EXPECT_EQ(tabs->selectedViewController(), navigation);

  card->dismiss(false);
  drainMain();
  // The same three actions as before succeed now, which shows that the card was the only thing in
  // their way.
  EXPECT_TRUE(driver.tapRow({0, 1}));
  EXPECT_TRUE(driver.tap(ViewQuery::title("Edit")));
  EXPECT_TRUE(driver.tap(ViewQuery::title("Second")));
  EXPECT_EQ(accounts->selected, std::vector<int>{1});
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(tabs->selectedViewController(), second);
}

// The headless layout lays a screen's own navigation bar over its table's first row. A finger on
// that row still meets it, by its place or a text it shows, for a press as for a tap; a screen
// presented over it covers it.
TEST_F(UiDriver, TheFirstRowUnderItsOwnScreensBarIsInReach) {
  auto accounts = std::make_shared<Accounts>();
  auto table = addAccountsTable(*form, accounts);
  // Moves the table up from y 400 to the top, where the bar lies over its first row.
  table->setFrame({0, 0, 390, 440});
  std::vector<std::string> pressed;
  auto press = std::make_shared<ui::LongPressGestureRecognizer>();
  press->addTarget([&](ui::GestureRecognizer& recognizer) {
    // A press reports its end too; recording only the beginning gives one entry for each press.
    if (recognizer.state() != ui::GestureRecognizerState::began) return;
    // Turns the place of the finger into a row, so the record shows where the press landed and not
    // merely that it came.
    const auto at = table->indexPathForRow(recognizer.locationInView(*table));
    pressed.push_back(at ? "row " + std::to_string(at->row) : "nothing");
  });
  table->addGestureRecognizer(press);
  drainMain();
  // Pins down the premise: if the bar and the first row stopped overlapping, the checks below
  // would still pass but prove nothing.
  ASSERT_TRUE(navigation->navigationBar()->frameInWindow().intersects(table->cellForRow({0, 0})->frameInWindow()));

  EXPECT_TRUE(driver.longPressRow(ui::IndexPath{0, 0}));
  // The string type is spelled out to choose the version that names a row by what it shows, as
  // IndexPath does for the version by place.
  EXPECT_TRUE(driver.longPressRow(std::string("account0")));
  EXPECT_TRUE(driver.tapRowShowing("account0"));
  EXPECT_TRUE(driver.tap(ViewQuery::text("account0")));
  EXPECT_EQ(pressed, (std::vector<std::string>{"row 0", "row 0"}));
  // Two taps, one by row text and one by a plain text query, both have to select row 0.
  EXPECT_EQ(accounts->selected, (std::vector<int>{0, 0}));

  navigation->present(std::make_shared<ui::ViewController>(), false);
  drainMain();
  EXPECT_EQ(driver.longPressRow(ui::IndexPath{0, 0}).failureReason(), "row 0.0 is covered by another view");
  EXPECT_EQ(driver.tapRowShowing("account0").failureReason(), "the row showing \"account0\" is covered by another view");
  // Still the two from before: the refused press did not reach the recogniser.
  EXPECT_EQ(pressed.size(), 2U);
}

// A screen laid over the others inside the same container, as cards over the tab bar, takes the
// finger wherever it lies: rows and tabs under it are out of reach until it goes.
TEST_F(UiDriver, AScreenLaidOverOthersInTheSameContainerCoversThem) {
  auto accounts = std::make_shared<Accounts>();
  addAccountsTable(*form, accounts);
  auto tabs = std::make_shared<ui::TabBarController>();
  auto second = std::make_shared<ui::ViewController>();
  second->setTitle("Second");
  tabs->setViewControllers({navigation, second}, false);
  window->setRootViewController(tabs);
  auto cards = std::make_shared<ui::ViewController>();
  // The container takes in the child first, then its view, and the child is told last that it has
  // moved. The frame is the container's full bounds, so the tab bar is covered along with the
  // rows.
  tabs->addChild(cards);
  tabs->view()->addSubview(cards->view());
  cards->view()->setFrame(tabs->view()->bounds());
  cards->didMove(tabs);
  drainMain();

  EXPECT_EQ(driver.tapRow({0, 1}).failureReason(), "row 0.1 is covered by another view");
  EXPECT_EQ(driver.tapTab("Second").failureReason(), "the tab \"Second\" is covered by another view");
  EXPECT_TRUE(accounts->selected.empty());
  EXPECT_EQ(tabs->selectedViewController(), navigation);
  // Gives the stack a screen to go back from, so that the refusal below is due to the cover alone.
  auto pushed = std::make_shared<ui::ViewController>();
  navigation->pushViewController(pushed, false);
  drainMain();
  EXPECT_EQ(driver.goBack().failureReason(), "the back button is covered by another view");
  EXPECT_EQ(navigation->topViewController(), pushed);

  // Undoes both parts of the arrangement, the view and the child, before the same actions are
  // tried again.
  cards->view()->removeFromSuperview();
  cards->removeFromParent();
  drainMain();
  EXPECT_TRUE(driver.goBack());
  EXPECT_EQ(navigation->topViewController(), form);
  EXPECT_TRUE(driver.tapRow({0, 1}));
  // The tab goes last, since choosing it puts the stack with its table out of view.
  EXPECT_TRUE(driver.tapTab("Second"));
}

// A bar's items and tabs have no views of their own: a view of their own screen laid over the bar
// takes the finger at their place until it goes.
TEST_F(UiDriver, BarItemsAndTabsUnderAViewOfTheirOwnScreenTakeNoTap) {
  int sent = 0;
  auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect(0, 600, 390, 44));
  toolbar->setItems({ui::BarButtonItem::withTitle("Send", ui::BarButtonItemStyle::plain,
                                                  [&](ui::BarButtonItem&) { ++sent; })});
  form->view()->addSubview(toolbar);
  // Takes exactly the toolbar's frame and is added after it, so it hides the toolbar and nothing
  // else.
  auto overToolbar = std::make_shared<ui::View>(toolbar->frame());
  form->view()->addSubview(overToolbar);
  auto tabs = std::make_shared<ui::TabBarController>();
  auto second = std::make_shared<ui::ViewController>();
  second->setTitle("Second");
  tabs->setViewControllers({navigation, second}, false);
  window->setRootViewController(tabs);
  drainMain();
  // Copies the tab bar's frame, so it is made after the drain, when the tabs have been put on
  // screen.
  auto overTabs = std::make_shared<ui::View>(tabs->tabBar()->frame());
  tabs->view()->addSubview(overTabs);

  EXPECT_EQ(driver.tap(ViewQuery::title("Send")).failureReason(),
            "the bar button \"Send\" is covered by another view");
  EXPECT_EQ(driver.tapTab("Second").failureReason(), "the tab \"Second\" is covered by another view");
  // Neither refused tap may have got through to the item or the tab.
  EXPECT_EQ(sent, 0);
  EXPECT_EQ(tabs->selectedViewController(), navigation);

  overToolbar->removeFromSuperview();
  overTabs->removeFromSuperview();
  EXPECT_TRUE(driver.tap(ViewQuery::title("Send")));
  EXPECT_TRUE(driver.tapTab("Second"));
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(tabs->selectedViewController(), second);
}

// A backdrop a screen raises over itself around a panel it lays on top, as a dimmed area a tap
// closes, takes the finger wherever it lies: rows under it are out of reach, and with nothing
// presented a tap beside lands on it. A view raised without a tap of its own that shows something,
// as a bar, covers nothing.
TEST_F(UiDriver, ABackdropRaisedOverAScreenCoversItsRowsAndTakesATapBeside) {
  auto accounts = std::make_shared<Accounts>();
  addAccountsTable(*form, accounts);
  auto raised = std::make_shared<ui::View>(form->view()->bounds());
  // Lifts the view above its siblings through the layer, apart from the order in which they were
  // added.
  raised->layer().zPosition = 10;
  auto shown = std::make_shared<ui::Label>(ui::Rect(0, 0, 390, 44));
  shown->setText("Accounts");
  raised->addSubview(shown);
  form->view()->addSubview(raised);
  drainMain();
  // The view spans the whole form, table included, yet lets the tap through: it shows a text and
  // has no recogniser.
  EXPECT_TRUE(driver.tapRow({0, 1})) << "raised, but without a tap of its own";
  // Without a tap of its own the raised view is no backdrop, so a tap beside finds nothing to land
  // on.
  EXPECT_EQ(driver.tapBesidePresented().failureReason(), "no screen is presented");

  int closed = 0;
  auto close = std::make_shared<ui::TapGestureRecognizer>();
  close->addTarget([&](ui::GestureRecognizer&) {
    ++closed;
    // Takes away the very view that carries this recogniser, which is what puts the rows back in
    // reach.
    raised->removeFromSuperview();
  });
  raised->addGestureRecognizer(close);
  // The view is the same as before; the added recogniser alone makes it cover the rows.
  EXPECT_EQ(driver.tapRow({0, 2}).failureReason(), "row 0.2 is covered by another view");
  EXPECT_TRUE(driver.tapBesidePresented());
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(driver.tapRow({0, 2}));
  // Row 2 appears once, so the refused tap on it left nothing behind.
  EXPECT_EQ(accounts->selected, (std::vector<int>{1, 2}));
}

// A clear view a screen raises over the whole of itself, which takes every touch without a tap of
// its own, keeps the finger from everything under it, also from the rows under a sheet raised on it
// later, whose own controls take taps; a tap beside lands on it and does nothing. Once the two go,
// the rows take taps again.
TEST_F(UiDriver, AClearBlockerRaisedOverAScreenHoldsItUnderTheSheetOnIt) {
  auto accounts = std::make_shared<Accounts>();
  addAccountsTable(*form, accounts);
  auto blocker = std::make_shared<ui::View>(form->view()->bounds());
  // The blocker is clear and has no subviews. This sets it apart from the raised view with a label
  // in the test above, which also has no tap but covers nothing.
  blocker->setBackgroundColor(ui::Color::clear());
  blocker->layer().zPosition = 10;
  form->view()->addSubview(blocker);
  auto sheet = std::make_shared<ui::View>(ui::Rect(0, 600, 390, 240));
  // The same height as the blocker; the sheet is added after it and so lies over it.
  sheet->layer().zPosition = 10;
  int done = 0;
  auto doneButton = std::make_shared<ui::Button>(ui::Rect(10, 10, 90, 36));
  doneButton->setTitle("Done");
  doneButton->addAction([&](ui::Control&) { ++done; }, ui::ControlEvent::touchUpInside);
  sheet->addSubview(doneButton);
  form->view()->addSubview(sheet);
  drainMain();

  EXPECT_EQ(driver.tapRow({0, 1}).failureReason(), "row 0.1 is covered by another view");
  EXPECT_EQ(driver.tapRow({0, 6}).failureReason(), "row 0.6 is covered by another view") << "under the sheet";
  EXPECT_FALSE(driver.tap(ViewQuery::title("Sign in")));
  // The blocker has no recogniser, so a tap that lands on it closes nothing and is not reported as
  // done.
  EXPECT_FALSE(driver.tapBesidePresented());
  EXPECT_TRUE(accounts->selected.empty());
  EXPECT_TRUE(form->events.empty());
  // The sheet's own button lies above the blocker and is therefore the one thing here that still
  // takes a tap.
  EXPECT_TRUE(driver.tap(ViewQuery::title("Done")));
  EXPECT_EQ(done, 1);

  sheet->removeFromSuperview();
  blocker->removeFromSuperview();
  EXPECT_TRUE(driver.tapRow({0, 1}));
  EXPECT_TRUE(driver.tapRow({0, 6}));
  // One entry for each of the two late taps; the refused ones before them added none.
  EXPECT_EQ(accounts->selected, (std::vector<int>{1, 6}));
}

// A panel of two rows laid over the forty accounts, on a dimmed area a tap closes: a place only the
// accounts hold is printed beneath it and out of reach, not missing, whatever acts on it; one the
// panel holds is the panel's; one no list holds does not exist.
TEST_F(UiDriver, APlaceOnlyAListUnderAPanelHoldsIsCoveredNotMissing) {
  auto accounts = std::make_shared<Accounts>();
  addAccountsTable(*form, accounts);
  auto dimmed = std::make_shared<ui::View>(form->view()->bounds());
  dimmed->layer().zPosition = 10;
  // Carries no target. Its presence alone marks the dimmed area as one that takes taps, and so as
  // one that covers.
  dimmed->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>());
  auto choices = std::make_shared<Accounts>();
  // Leaves the panel with rows 0 and 1, so row 5 can only mean the accounts beneath, and row 40 is
  // in neither list.
  choices->count = 2;
  auto panel = std::make_shared<ui::TableView>(ui::Rect(0, 600, 390, 88));
  panel->registerCell("account", [] { return std::make_shared<ui::TableViewCell>(); });
  panel->setDataSource(choices);
  panel->setDelegate(choices);
  dimmed->addSubview(panel);
  form->view()->addSubview(dimmed);
  drainMain();

  struct Step {
    const char* what;
    // Each step is kept as a function, so different driver calls go through one check and run only
    // when the loop reaches them.
    std::function<ui::ActionResult()> act;
    std::string refusal;
  };
  const Step steps[] = {
      {"a tap",
       [&] {
         return driver.tapRow({0, 5});
       },
       "row 0.5 is covered by another view"},
      {"a long press",
       [&] {
         return driver.longPressRow(ui::IndexPath{0, 5});
       },
       "row 0.5 is covered by another view"},
      {"a swipe",
       [&] {
         return driver.swipeRow(ui::IndexPath{0, 5});
       },
       "row 0.5 is covered by another view"},
      {"a move",
       [&] {
         return driver.moveRow(ui::IndexPath{0, 5}, {0, 7});
       },
       "row 0.5 is covered by another view"},
      {"a place no list holds",
       [&] {
         return driver.tapRow({0, 40});
       },
       "row 0.40 does not exist"},
  };
  for (const auto& step : steps) EXPECT_EQ(step.act().failureReason(), step.refusal) << step.what;
  EXPECT_TRUE(accounts->selected.empty());
  // Both lists have a row 1; the panel lies on top, so its row is the one that is tapped.
  EXPECT_TRUE(driver.tapRow({0, 1}));
  EXPECT_EQ(choices->selected, std::vector<int>{1});

  dimmed->removeFromSuperview();
  // With the panel gone the place that was refused as covered works at once, which shows it was
  // there all along.
  EXPECT_TRUE(driver.tapRow({0, 5}));
  EXPECT_EQ(accounts->selected, std::vector<int>{5});
}

// A screen presented over a stack covers its back button: a back is refused as covered until the
// screen goes, then goes back.
TEST_F(UiDriver, TheBackButtonUnderAPresentedScreenIsCovered) {
  auto pushed = std::make_shared<ui::ViewController>();
  navigation->pushViewController(pushed, false);
  auto alert = ui::AlertController::make("Remove?", std::nullopt, ui::AlertControllerStyle::alert);
  alert->addAction(ui::AlertAction::make("Keep", ui::AlertActionStyle::cancel));
  pushed->present(alert, false);
  drainMain();

  // A screen to return to exists, so the alert over the button is the only reason to refuse.
  EXPECT_EQ(driver.goBack().failureReason(), "the back button is covered by another view");
  EXPECT_EQ(navigation->topViewController(), pushed);
  // Choosing the action closes the alert, and with that the back button is uncovered.
  EXPECT_TRUE(driver.tapAlertAction("Keep"));
  EXPECT_TRUE(driver.goBack());
  EXPECT_EQ(navigation->topViewController(), form);
  EXPECT_EQ(driver.goBack().failureReason(), "there is no screen to go back to");
}

// A field whose input is a wheel is filled by turning it, never by typing.
TEST_F(UiDriver, TypingIntoAFieldFilledFromAPickerIsRefused) {
  // The form's delegate would allow "12", so the refusal can only come from the input view set
  // here.
  form->code->setInputView(std::make_shared<ui::PickerView>());

  EXPECT_EQ(driver.typeText(ViewQuery::identifier("code"), "12").failureReason(),
            "identifier \"code\" takes its value from a picker: tap it, then pick a row");
  EXPECT_EQ(form->code->text(), "");
}

// A strip of four cells that show no text, so a test reaches them by place. The titled variant
// further down replaces only the cells and keeps the count and the record of selections.
class Chips : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
 public:
  int numberOfItems(ui::CollectionView&, int) override { return 4; }
  std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& strip, const ui::IndexPath& at) override {
    return strip.dequeueReusableCell("chip", at);
  }
  void didSelectItem(ui::CollectionView&, const ui::IndexPath& at) override { selected.push_back(at.row); }
  std::vector<int> selected;
};

TEST_F(UiDriver, ItemsOfACollectionAreTappedByTheirPlace) {
  auto chips = std::make_shared<Chips>();
  auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
  layout->scrollDirection = ui::ScrollDirection::horizontal;
  // Four items of 120 need at least 480 in a strip 390 wide, so the last one begins at 360 or
  // beyond and does not fit until the strip scrolls.
  layout->itemSize = {120, 40};
  auto strip = std::make_shared<ui::CollectionView>(ui::Rect(0, 400, 390, 40), layout);
  strip->registerCell("chip", [] { return std::make_shared<ui::CollectionViewCell>("chip"); });
  strip->setDataSource(chips);
  strip->setDelegate(chips);
  form->view()->addSubview(strip);

  EXPECT_TRUE(driver.tapItem({0, 3})) << "scrolled into sight first";
  EXPECT_EQ(chips->selected, std::vector<int>{3});
  // Four items take places 0 to 3, so 4 is the first that is missing.
  EXPECT_EQ(driver.tapItem({0, 4}).failureReason(), "item 0.4 does not exist");
  form->present(std::make_shared<ui::ViewController>(), false);
  drainMain();
  EXPECT_EQ(driver.tapItem({0, 1}).failureReason(), "item 0.1 is covered by another view");
  // The covered item was not selected, so the list still holds the first tap alone.
  EXPECT_EQ(chips->selected, std::vector<int>{3});
}

TEST_F(UiDriver, VisibleTextsReadEachLayerTopToBottom) {
  form->code->setText("12");
  form->password->setText("secret");
  form->title();
  form->setTitle("Sign in here");
  auto toast = std::make_shared<ui::Label>(ui::Rect(0, 10, 390, 20));
  toast->setText("Saved");
  // Added to the window and not to the form. Its text comes last for that reason, although at y 10
  // it stands higher than all the form's controls.
  window->addSubview(toast);
  // The navigation bar's title comes first, then the form from top to bottom. The password is read
  // as six dots, one for each letter of "secret", and the switch and the banner have no text to
  // give.
  EXPECT_EQ(driver.visibleTexts(),
            (std::vector<std::string>{"Sign in here", "Welcome", "12", "••••••", "Sign in", "Saved"}));
}

void setSystemVersion(const std::string& version) {
  // Works on a copy, so the change counts only once the whole device is set again on the last
  // line.
  auto device = ui::Application::shared().device();
  device.systemVersion = version;
  ui::Application::shared().setDevice(device);
}

TEST_F(UiDriver, ASwipeDownClosesOnlyASheetOnASystemThatDragsSheets) {
  EXPECT_EQ(driver.swipeDown().failureReason(), "no screen is presented");
  struct Case {
    ui::ModalPresentationStyle style;
    const char* systemVersion;
    // Closing takes both a sheet style and a new enough system: the page sheet closes on 17.0 but
    // not on 12.4, and the full screen styles stay up even on 17.0.
    bool closes;
  };
  for (const auto& each : {Case{ui::ModalPresentationStyle::pageSheet, "17.0", true},
                           Case{ui::ModalPresentationStyle::automatic, "13.0", true},
                           Case{ui::ModalPresentationStyle::formSheet, "17.0", true},
                           Case{ui::ModalPresentationStyle::fullScreen, "17.0", false},
                           Case{ui::ModalPresentationStyle::overFullScreen, "17.0", false},
                           Case{ui::ModalPresentationStyle::pageSheet, "12.4", false}}) {
    // The version is added to any failure in this round, since the same checks run for every case.
    SCOPED_TRACE(each.systemVersion);
    setSystemVersion(each.systemVersion);
    auto sheet = std::make_shared<uitest::RecordingScreen>("Sheet", uitest::makeJournal());
    sheet->setModalPresentationStyle(each.style);
    form->present(sheet, false);
    // Nothing is drained after presenting or swiping, so the driver itself has to bring the sheet
    // to rest before the top screen is read.
    const auto result = driver.swipeDown();
    EXPECT_EQ(result.succeeded(), each.closes) << result.failureReason();
    // Both branches are cast to the base pointer because the two screens are of unrelated classes
    // and a conditional needs one common type.
    EXPECT_EQ(driver.topMostScreen(), each.closes ? std::static_pointer_cast<ui::ViewController>(form)
                                                  : std::static_pointer_cast<ui::ViewController>(sheet));
    if (!each.closes) {
      EXPECT_EQ(result.failureReason(), "Sheet does not close with a swipe down");
      // A sheet that did not close is taken down by hand, or the next case would present from a
      // form that already presents one.
      sheet->dismiss(false);
      drainMain();
    }
  }
}

// A view laid over the whole window, as a snackbar's layer over a sheet, takes the finger that
// would drag the sheet down.
TEST_F(UiDriver, ASwipeDownReachesNoSheetUnderAnOverlay) {
  // A version on which a page sheet does close by dragging, so the overlay alone can be what stops
  // it.
  setSystemVersion("17.0");
  auto sheet = std::make_shared<uitest::RecordingScreen>("Sheet", uitest::makeJournal());
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::pageSheet);
  form->present(sheet, false);
  drainMain();
  auto overlay = std::make_shared<ui::View>(window->bounds());
  // Goes on the window and not on a screen, so it lies above the presented sheet as well.
  window->addSubview(overlay);

  EXPECT_EQ(driver.swipeDown().failureReason(), "Sheet is covered by another view");
  EXPECT_EQ(driver.topMostScreen(), sheet);
  overlay->removeFromSuperview();
  EXPECT_TRUE(driver.swipeDown());
  EXPECT_EQ(driver.topMostScreen(), form);
}

TEST_F(UiDriver, ASwipeDownDragsTheScreensOwnPanHalfItsHeight) {
  // On this version, and with a full screen style, the swipe does not close the screen by itself;
  // only the pan added below can answer it.
  setSystemVersion("12.4");
  auto screen = std::make_shared<uitest::RecordingScreen>("Dragged", uitest::makeJournal());
  screen->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
  form->present(screen, false);
  std::vector<std::pair<ui::GestureRecognizerState, double>> heard;
  auto pan = std::make_shared<ui::PanGestureRecognizer>();
  pan->addTarget([&heard](ui::GestureRecognizer& gesture) {
    // The recogniser comes as its base type; the cast is right because this closure is added to a
    // pan only.
    heard.emplace_back(gesture.state(),
                       static_cast<ui::PanGestureRecognizer&>(gesture).translationInView().y);
  });
  screen->view()->addGestureRecognizer(pan);

  EXPECT_TRUE(driver.swipeDown());
  const double half = screen->view()->frame().height() / 2;
  // The drag begins with no movement, moves once by half the screen's height and lifts there, so
  // the last two entries carry the same distance.
  EXPECT_EQ(heard, (std::vector<std::pair<ui::GestureRecognizerState, double>>{
                       {ui::GestureRecognizerState::began, 0},
                       {ui::GestureRecognizerState::changed, half},
                       {ui::GestureRecognizerState::ended, half}}));
  EXPECT_EQ(driver.topMostScreen(), std::static_pointer_cast<ui::ViewController>(screen))
      << "what the drag does is the screen's own";
}

// A view that notes the touches it feels, in its own coordinates.
class TouchedView : public ui::View {
 public:
  using ui::View::View;
  void touchesBegan(const std::vector<ui::Touch>& touches) override { note("began", touches); }
  void touchesMoved(const std::vector<ui::Touch>& touches) override { note("moved", touches); }
  void touchesEnded(const std::vector<ui::Touch>& touches) override { note("ended", touches); }
  std::vector<std::string> felt;

 private:
  // Expects at least one touch and reads the first. Places are cut to whole numbers, so the
  // expected lines can be written as "began 10,10".
  void note(const char* phase, const std::vector<ui::Touch>& touches) {
    const auto at = touches.front().locationInView(*this);
    felt.push_back(std::string(phase) + " " + std::to_string(static_cast<int>(at.x)) + "," +
                   std::to_string(static_cast<int>(at.y)));
  }
};

TEST_F(UiDriver, ADragGoesThroughThePointsToTheViewUnderTheFingerOrItsPan) {
  auto area = std::make_shared<TouchedView>(ui::Rect(20, 300, 300, 200));
  area->setAccessibilityIdentifier("area");
  form->view()->addSubview(area);
  // The navigation stack's back swipe lets a drag in the middle of the screen go by.
  int backSwipes = 0;
  navigation->interactivePopGestureRecognizer()->addTarget(
      [&backSwipes](ui::GestureRecognizer&) { ++backSwipes; });
  // The points are in the area's own coordinates, not the window's: the area starts at 20,300 and
  // still feels the first one at 10,10.
  EXPECT_TRUE(driver.drag(ViewQuery::identifier("area"), {{10, 10}, {50, 20}, {90, 30}}));
  // The finger lifts where it last was, so three points give four lines and the last place comes
  // twice.
  EXPECT_EQ(area->felt,
            (std::vector<std::string>{"began 10,10", "moved 50,20", "moved 90,30", "ended 90,30"}));
  EXPECT_EQ(backSwipes, 0);

  // A box on the area that moves by its pan's translation and sets it back to zero each time, as
  // a dragged box does: it ends where the finger lifts, and the area feels only the touch down.
  auto box = std::make_shared<TouchedView>(ui::Rect(100, 100, 50, 50));
  // The box spans 100 to 150 both ways inside the area, so its center is at 125,125, where the
  // drag below starts.
  area->addSubview(box);
  auto pan = std::make_shared<ui::PanGestureRecognizer>();
  pan->addTarget([&box](ui::GestureRecognizer& gesture) {
    auto& drag = static_cast<ui::PanGestureRecognizer&>(gesture);
    const auto moved = drag.translationInView();
    box->setCenter({box->center().x + moved.x, box->center().y + moved.y});
    // Setting the translation back to zero makes the next one the step since this one. The drag
    // gives -20,-10 and then -30,-20, which takes the center from 125,125 to 75,95; without the
    // reset the first step would be added twice.
    drag.setTranslation({0, 0});
  });
  box->addGestureRecognizer(pan);
  // Forgets the first drag, so that the check for an empty list below speaks of the second one
  // alone.
  area->felt.clear();
  EXPECT_TRUE(driver.drag(ViewQuery::identifier("area"), {{125, 125}, {105, 115}, {75, 95}}));
  EXPECT_EQ(box->center().x, 75);
  EXPECT_EQ(box->center().y, 95);
  // The place 125,125 in the area is 25,25 in the box. After the touch down the pan has the drag,
  // so the box feels no move and no end.
  EXPECT_EQ(box->felt, std::vector<std::string>{"began 25,25"});
  // The touch starts on the box, so the area beneath it is told nothing.
  EXPECT_TRUE(area->felt.empty());

  EXPECT_EQ(driver.drag(ViewQuery::identifier("area"), {{10, 10}}).failureReason(),
            "a drag needs at least two points");
  // The start lies 30 to the left of the area, where a touch would not meet it, although the
  // second point is inside.
  EXPECT_EQ(driver.drag(ViewQuery::identifier("area"), {{-30, 10}, {10, 10}}).failureReason(),
            "identifier \"area\" does not take touches where the drag starts");
  EXPECT_EQ(driver.drag(ViewQuery::identifier("gone"), {{0, 0}, {1, 1}}).failureReason(),
            "nothing visible matches identifier \"gone\"");
}

}  // namespace

namespace {

// A screen laid over the whole of a tab container that holds a bar and tabs of its own, with the
// titles of those it covers.
std::shared_ptr<ui::TabBarController> coveringTabs(int& edits) {
  // The bar button below keeps a reference to the caller's counter, so that counter has to outlive
  // the container returned here.
  auto inner = std::make_shared<ui::ViewController>();
  inner->navigationItem().setRightBarButtonItem(
      ui::BarButtonItem::withTitle("Edit", ui::BarButtonItemStyle::plain, [&edits](ui::BarButtonItem&) { ++edits; }));
  auto stack = ui::NavigationController::withRootViewController(inner);
  auto second = std::make_shared<ui::ViewController>();
  second->setTitle("Second");
  auto cards = std::make_shared<ui::TabBarController>();
  cards->setViewControllers({stack, second}, false);
  return cards;
}

}  // namespace

// A bar button or tab behind a screen laid over its container is out of reach; one of the same
// title on that screen is the one a finger meets.
TEST_F(UiDriver, OfTwoBarButtonsOrTabsOfOneTitleTheOneInReachIsTapped) {
  // Counts the covered button apart from the one on top, so the test can tell which "Edit" was
  // pressed.
  int coveredEdits = 0;
  form->navigationItem().setRightBarButtonItem(ui::BarButtonItem::withTitle(
      "Edit", ui::BarButtonItemStyle::plain, [&](ui::BarButtonItem&) { ++coveredEdits; }));
  auto second = std::make_shared<ui::ViewController>();
  second->setTitle("Second");
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({navigation, second}, false);
  window->setRootViewController(tabs);
  int edits = 0;
  auto cards = coveringTabs(edits);
  tabs->addChild(cards);
  tabs->view()->addSubview(cards->view());
  // Fills the whole outer container, so the outer bar and tabs are covered by a screen with a bar
  // and tabs of the same titles.
  cards->view()->setFrame(tabs->view()->bounds());
  cards->didMove(tabs);
  drainMain();

  EXPECT_TRUE(driver.tap(ViewQuery::title("Edit")));
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(coveredEdits, 0);
  EXPECT_TRUE(driver.tapTab("Second"));
  // The index is optional, so the test stops here if none is chosen and does not read an empty
  // value.
  ASSERT_TRUE(cards->selectedIndex());
  EXPECT_EQ(*cards->selectedIndex(), 1U);
  // The outer tabs stay where they were, so the tap reached the inner "Second" and not the covered
  // one.
  EXPECT_EQ(tabs->selectedViewController(), navigation);
}

// A button of the screen beneath and a bar button of the screen presented over it show one title:
// the bar button in reach is meant, not the covered button, and the button again once the bar goes.
TEST_F(UiDriver, ABarButtonInReachIsMeantBeforeACoveredViewOfItsName) {
  int formCloses = 0;
  // Gives the button beneath the same name as the bar button, in place of its usual "Sign in".
  form->signIn->setTitle("Close");
  form->signIn->addAction([&](ui::Control&) { ++formCloses; }, ui::ControlEvent::touchUpInside);
  auto feedback = std::make_shared<ui::ViewController>();
  int barCloses = 0;
  feedback->navigationItem().setLeftBarButtonItem(
      ui::BarButtonItem::withTitle("Close", ui::BarButtonItemStyle::plain, [&](ui::BarButtonItem&) { ++barCloses; }));
  auto sheet = ui::NavigationController::withRootViewController(feedback);
  // This style leaves the form's view in place under the sheet, so its button is still there as a
  // second match.
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
  navigation->present(sheet, false);
  drainMain();

  // Asked by any name and by title alike, since the two kinds of query could weigh views and bar
  // items differently.
  EXPECT_TRUE(driver.tap(ViewQuery::any("Close")));
  EXPECT_TRUE(driver.tap(ViewQuery::title("Close")));
  EXPECT_EQ(barCloses, 2);
  EXPECT_EQ(formCloses, 0);
  // Takes the only match in reach away. The covered button is then the one that is meant, and the
  // driver reports its state.
  feedback->navigationItem().setLeftBarButtonItem(nullptr);
  EXPECT_EQ(driver.tap(ViewQuery::any("Close")).failureReason(), "\"Close\" is covered by another view")
      << "covered, when nothing in reach has the name";
  sheet->dismiss(false);
  drainMain();
  EXPECT_TRUE(driver.tap(ViewQuery::any("Close")));
  // One press in all, the last; the taps made while the sheet was up never reached the button.
  EXPECT_EQ(formCloses, 1);
}

// A list laid past the top of the screen that does not scroll: its rows above the top take no
// finger, those on the screen do.
TEST_F(UiDriver, WhatLiesOutsideTheScreenIsNotInReach) {
  auto accounts = std::make_shared<Accounts>();
  accounts->count = 10;
  auto table = addAccountsTable(*form, accounts);
  // The table runs from y -400 to 400, so the upper half of it lies above the top of the screen.
  table->setFrame({0, -400, 390, 800});
  // Without this the driver could scroll an upper row down into sight, and the refusal below would
  // not come about.
  table->setScrollEnabled(false);
  // Ends at y -60, wholly above the screen, to show that a plain view is refused for the same
  // reason as a row.
  auto offScreen = std::make_shared<ui::Button>(ui::Rect(20, -100, 100, 40));
  offScreen->setTitle("Above");
  form->view()->addSubview(offScreen);
  drainMain();

  EXPECT_EQ(driver.tapRow({0, 0}).failureReason(), "row 0.0 lies outside the screen");
  EXPECT_EQ(driver.tap(ViewQuery::text("account1")).failureReason(),
            "text \"account1\" lies outside the screen");
  EXPECT_EQ(driver.tap(ViewQuery::title("Above")).failureReason(), "title \"Above\" lies outside the screen");
  // The last of the ten rows falls on the screen, so the table as a whole is not out of reach.
  EXPECT_TRUE(driver.tapRow({0, 9}));
  EXPECT_EQ(accounts->selected, std::vector<int>{9});
}

// A chip of a strip: a button that lets touches through to its item, which the strip selects.
class ChipCell : public ui::CollectionViewCell {
 public:
  ChipCell() : ui::CollectionViewCell("chip") {
    contentView()->setFrame({0, 0, 120, 40});
    // The button shows its title but takes no touch, so a finger on it meets the item. Its
    // initialiser has already run when this body does.
    chip->setUserInteractionEnabled(false);
    contentView()->addSubview(chip);
  }
  std::shared_ptr<ui::Button> chip = std::make_shared<ui::Button>(ui::Rect(0, 0, 120, 40));
};

class TitledChips : public Chips {
 public:
  std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& strip, const ui::IndexPath& at) override {
    static const char* const titles[] = {"All", "Web", "Mobile", "Apps"};
    // Right only for a strip that registers "chip" with a maker of ChipCell, as the test below
    // does.
    auto cell = std::static_pointer_cast<ChipCell>(strip.dequeueReusableCell("chip", at));
    // Four titles for the four items the base class reports; a larger count there would read past
    // this array.
    cell->chip->setTitle(titles[at.row]);
    return cell;
  }
};

TEST_F(UiDriver, AChipIsTappedByItsTextAndSelectsItsItem) {
  auto chips = std::make_shared<TitledChips>();
  auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
  layout->scrollDirection = ui::ScrollDirection::horizontal;
  layout->itemSize = {120, 40};
  auto strip = std::make_shared<ui::CollectionView>(ui::Rect(0, 400, 390, 40), layout);
  strip->registerCell("chip", [] { return std::make_shared<ChipCell>(); });
  strip->setDataSource(chips);
  strip->setDelegate(chips);
  form->view()->addSubview(strip);

  const auto screen = ui::ScreenRenderer::renderKeyWindow();
  // The button is printed as part of its item although it ignores touches, which is where the name
  // for the tap comes from.
  EXPECT_NE(screen.find("Item 0.1\n        Button \"Web\"\n"), std::string::npos) << screen;
  EXPECT_TRUE(driver.tap(ViewQuery::any("Web")));
  // The tap named the button's title and the strip chose the item that holds it, which is "Web" at
  // place 1.
  EXPECT_EQ(chips->selected, std::vector<int>{1});
  // Outside a row, a control that takes no touches still refuses them.
  form->signIn->setUserInteractionEnabled(false);
  EXPECT_EQ(driver.tap(ViewQuery::any("Sign in")).failureReason(), "\"Sign in\" does not take touches");
}

namespace {

// A sheet of a from-day and a to-day: a segment for each, and the wheel that picks the one chosen.
class RangeSheet : public ui::ViewController {
 public:
  void loadView() override {
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 390, 844));
    ends->setFrame({16, 400, 338, 32});
    // Starts on the first segment, so the test's first tap, on the second one, is a change.
    ends->setSelectedSegmentIndex(0);
    wheel->setFrame({0, 440, 390, 262});
    wheel->setDatePickerMode(ui::DatePickerMode::date);
    root->addSubview(ends);
    root->addSubview(wheel);
    setView(root);
  }
  void viewDidLoad() override {
    // Events are written as the control stands after the change, and both controls write to one
    // list, so the order between them can be checked.
    ends->addAction([this](ui::Control&) { events.push_back("segment " + std::to_string(ends->selectedSegmentIndex())); },
                    ui::ControlEvent::valueChanged);
    wheel->addAction([this](ui::Control&) { events.push_back("turned to " + day(wheel->date())); },
                     ui::ControlEvent::valueChanged);
  }
  // Writes a day and time with the pattern and time zone that the parsing function below uses, so
  // a time put in comes out the same whatever zone the machine is in.
  static std::string day(std::int64_t date) {
    return platform::DateFormatter("d-M-yyyy HH:mm", "en_US_POSIX", platform::Locale::currentTimeZone()).string(date);
  }
  static std::int64_t at(const std::string& text) {
    // Reads through the result of parsing without a check, so the text passed in has to fit the
    // pattern.
    return *platform::DateFormatter("d-M-yyyy HH:mm", "en_US_POSIX", platform::Locale::currentTimeZone()).date(text);
  }

  std::shared_ptr<ui::SegmentedControl> ends =
      std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"From : Mar-01-2024", "To : Mar-05-2024"});
  std::shared_ptr<ui::DatePicker> wheel = std::make_shared<ui::DatePicker>();
  std::vector<std::string> events;
};

}  // namespace

TEST_F(UiDriver, ASegmentIsTappedByItsPlaceOrTitleAndTheDateWheelTurnsToADay) {
  auto sheet = std::make_shared<RangeSheet>();
  window->setRootViewController(sheet);
  drainMain();
  // The time 12:30 is chosen so that it shows up again in the events, as turning the wheel changes
  // only the day.
  sheet->wheel->setDate(RangeSheet::at("1-3-2024 12:30"));
  sheet->wheel->setMinimumDate(RangeSheet::at("1-3-2024 09:00"));
  // The end of the range is 18:00 on the fifth, so that day at the kept time of 12:30 is still
  // inside it.
  sheet->wheel->setMaximumDate(RangeSheet::at("5-3-2024 18:00"));

  EXPECT_TRUE(driver.tapSegment("To : Mar-05-2024"));
  EXPECT_TRUE(driver.tapSegment(0));
  EXPECT_EQ(driver.tapSegment(2).failureReason(), "the segmented control has no segment 2");
  // The title has to match as a whole; "To" is only the beginning of the second one.
  EXPECT_EQ(driver.tapSegment("To").failureReason(), "the segmented control has no segment \"To\"");
  // The wheel keeps the time of day it shows; the days it greys out cannot be picked.
  EXPECT_TRUE(driver.turnDateWheel("4-3-2024"));
  EXPECT_TRUE(driver.turnDateWheel("5-3-2024"));
  EXPECT_EQ(driver.turnDateWheel("6-3-2024").failureReason(), "the date wheel ends at 5-3-2024");
  // 2024 has a 29 February, so the day is refused for lying before the minimum and not for being
  // no date.
  EXPECT_EQ(driver.turnDateWheel("29-2-2024").failureReason(), "the date wheel starts at 1-3-2024");
  EXPECT_EQ(driver.turnDateWheel("March 4").failureReason(), "\"March 4\" is no day: the wheel takes D-M-YYYY");
  // Two taps and two turns, and nothing from the refused attempts between and after them.
  EXPECT_EQ(sheet->events, (std::vector<std::string>{"segment 1", "segment 0", "turned to 4-3-2024 12:30",
                                                     "turned to 5-3-2024 12:30"}));

  // A control that ignores touches refuses them, as the sheet of one day does its segments.
  sheet->ends->setUserInteractionEnabled(false);
  EXPECT_EQ(driver.tapSegment(1).failureReason(), "the segmented control does not take touches");
  sheet->present(std::make_shared<ui::ViewController>(), false);
  drainMain();
  EXPECT_EQ(driver.turnDateWheel("2-3-2024").failureReason(), "the date wheel is covered by another view");
  // The count is as before, so neither the deaf segments nor the covered wheel reported a change.
  EXPECT_EQ(sheet->events.size(), 4U);
}

// One page of sessions: each row shows its name and a "Sign out" button, whose taps it records
// with the page's name.
class SessionPage : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  SessionPage(std::string page, std::vector<std::string>& taps) : page_(std::move(page)), taps_(taps) {}
  int numberOfRows(ui::TableView&, int) override { return 2; }
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& at) override {
    auto cell = table.dequeueReusableCell("session", at);
    const auto name = rowName(at.row);
    cell->textLabel()->setText(name);
    auto signOut = std::make_shared<ui::Button>(ui::Rect(290, 4, 80, 36));
    signOut->setTitle("Sign out");
    // The name is captured by value, because the local ends with this call while the button lives
    // on. This page is captured as a bare pointer, so it has to outlive the cells it fills.
    signOut->addAction([this, name](ui::Control&) { taps_.push_back("sign out " + name); },
                       ui::ControlEvent::touchUpInside);
    cell->contentView()->addSubview(signOut);
    return cell;
  }
  void didSelectRow(ui::TableView&, const ui::IndexPath& at) override { taps_.push_back("row " + rowName(at.row)); }
  // Page and row together, as in "web 1", so that one record tells both which page was touched and
  // which row.
  std::string rowName(int row) const { return page_ + " " + std::to_string(row); }

 private:
  std::string page_;
  // A reference to the test's one list. The pages share it, so taps are recorded in order across
  // them, and it has to outlive each page.
  std::vector<std::string>& taps_;
};

// Every row of a pager's pages shows a button of one title; the page the pager is turned to is the
// one a person sees and touches, whichever page comes first among the views.
TEST_F(UiDriver, OnAPagerOnlyThePageItIsTurnedToIsFoundAndTapped) {
  std::vector<std::string> taps;
  auto pager = std::make_shared<ui::ScrollView>(ui::Rect(0, 100, 390, 400));
  pager->setPagingEnabled(true);
  // Three pages side by side, each as wide as the pager.
  pager->setContentSize({3 * 390, 400});
  // Holds on to the pages for the length of the test, since their buttons' actions point back at
  // them.
  std::vector<std::shared_ptr<SessionPage>> pages;
  for (const char* name : {"all", "web", "apps"}) {
    pages.push_back(std::make_shared<SessionPage>(name, taps));
    // The page was added just above, so its index is the size less one, and the tables stand at x
    // 0, 390 and 780.
    auto table = std::make_shared<ui::TableView>(ui::Rect(390.0 * static_cast<double>(pages.size() - 1), 0, 390, 400));
    table->registerCell("session", [] { return std::make_shared<ui::TableViewCell>(); });
    table->setDataSource(pages.back());
    table->setDelegate(pages.back());
    pager->addSubview(table);
  }
  form->view()->addSubview(pager);
  // Lays everything out before the first tap, so that the tables have had the chance to fill in
  // their rows.
  window->layoutIfNeeded();

  // Runs from the last page to the first, so the search cannot succeed just by taking the first
  // page among the views.
  for (const auto& [page, first] : {std::pair{2, "apps"}, std::pair{1, "web"}, std::pair{0, "all"}}) {
    SCOPED_TRACE(first);
    taps.clear();
    // Page 2 means an offset of 780, which puts the "apps" table in the pager's window and the
    // other two outside it.
    pager->setContentOffset({page * 390.0, 0});
    // The name of a page that is not showing: "web" while the first page is, and "all" in the
    // other two rounds.
    const auto other = std::string(page == 0 ? "web" : "all");
    // The title alone fits both rows of the page; the first row's button is the one expected.
    EXPECT_TRUE(driver.tap(ViewQuery::title("Sign out")));
    // Naming the row as well reaches the second button, which the title alone would not.
    EXPECT_TRUE(driver.tapInRow(ViewQuery::title("Sign out"), std::string(first) + " 1"));
    EXPECT_TRUE(driver.tapRow({0, 1}));
    EXPECT_TRUE(driver.tapRowShowing(std::string(first) + " 0"));
    // The four taps in the order they were made. The page's name in each line shows that none went
    // to a table beside it.
    EXPECT_EQ(taps, (std::vector<std::string>{"sign out " + std::string(first) + " 0",
                                              "sign out " + std::string(first) + " 1", "row " + std::string(first) + " 1",
                                              "row " + std::string(first) + " 0"}));
    // What the pages beside show is out of sight, as the screen prints it.
    EXPECT_EQ(driver.tap(ViewQuery::text(other + " 0")).failureReason(),
              "nothing visible matches text \"" + other + " 0\"");
    EXPECT_EQ(driver.tapInRow(ViewQuery::title("Sign out"), other + " 1").failureReason(),
              "no visible row shows \"" + other + " 1\"");
    const auto texts = driver.visibleTexts();
    // Two rows show the title on the page in view; counting the pages beside it would give six.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Sign out"), 2);
    // The printed screen has to agree with the driver: what cannot be found or tapped is not
    // printed either.
    EXPECT_EQ(ui::ScreenRenderer::renderKeyWindow().find(other), std::string::npos);
  }
}
