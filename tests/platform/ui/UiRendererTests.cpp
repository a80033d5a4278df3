/*
 * Builds small view trees, shows them in a window and compares the text that ScreenRenderer prints
 * for them, character for character. The sample screens below create their views in loadView and
 * hand themselves to their tables as data source in viewDidLoad, so rows come back through
 * cellForRow. A test shows a screen through the fixture, changes or presents something, drains the
 * main queue where a presentation has to finish, and then renders. Nesting is printed as two
 * spaces a level, so a change to the printed form or to the order of subviews shows up as a failed
 * comparison. Two tests also drive the screen, to select a row or to prove that a printed name
 * reaches the button it stands beside.
 */
#include <gtest/gtest.h>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AnimationView.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextAttributes.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui = platform::ui;

namespace sample {

// A small inbox screen built only to check the printed form of a whole window.
class InboxScreen : public ui::ViewController, public ui::TableViewDataSource {
 public:
  // Lays out one view of each kind the expected text names, plus one that must stay out of it. The
  // table is kept in a member because viewDidLoad needs it again; the other views live on through
  // the root.
  void loadView() override {
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 390, 844));
    auto heading = std::make_shared<ui::Label>(ui::Rect(20, 60, 350, 30));
    heading->setText("3 messages");
    auto search = std::make_shared<ui::TextField>(ui::Rect(20, 100, 350, 30));
    search->setPlaceholder("Search");
    auto compose = std::make_shared<ui::Button>(ui::Rect(20, 140, 350, 40));
    compose->setTitle("Compose");
    compose->setEnabled(false);
    // Has text and sits in the tree like the others, yet the expected print has no line for it:
    // being hidden is the one thing that leaves it out.
    auto hiddenNote = std::make_shared<ui::Label>(ui::Rect(20, 190, 350, 20));
    hiddenNote->setText("Not shown");
    hiddenNote->setHidden(true);
    table = std::make_shared<ui::TableView>(ui::Rect(0, 200, 390, 644));
    // Must be registered under the same name that cellForRow dequeues. The subtitle style matters
    // too: cellForRow writes to the detail label as well as the main one.
    table->registerCell("message",
                        [] { return std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::subtitle); });
    // The order of this list is the order in which the lines are expected, so moving an entry
    // moves its line.
    for (const auto& view :
         std::vector<std::shared_ptr<ui::View>>{heading, search, compose, hiddenNote, table}) {
      root->addSubview(view);
    }
    setView(root);
  }
  void viewDidLoad() override {
    setTitle("Inbox");
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::edit));
    // Goes down to InboxScreen first and then up to the data source, since a static cast cannot
    // cross directly between two unrelated base classes. It needs the screen to be owned by a
    // shared_ptr already, which is why this cannot move into a constructor.
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(
        std::static_pointer_cast<InboxScreen>(shared_from_this())));
  }
  // Has to match the number of senders in cellForRow, which indexes that array by row without a
  // check.
  int numberOfRows(ui::TableView&, int) override { return 3; }
  // Sets both texts and the accessory on each call, so nothing from an earlier use of a dequeued
  // cell could show. Row 1, for example, gives "Bob" and "Hello from Bob", and its accessory
  // prints as "(disclosure)".
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& at) override {
    static const char* const senders[] = {"Ann", "Bob", "Cy"};
    auto cell = tableView.dequeueReusableCell("message", at);
    cell->textLabel()->setText(senders[at.row]);
    cell->detailTextLabel()->setText("Hello from " + std::string(senders[at.row]));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::disclosureIndicator);
    return cell;
  }

  std::shared_ptr<ui::TableView> table;
};

// A settings list whose view is the table itself, in two titled sections; its rows' cells are
// added to the table before the headers, as a table lays out its rows first.
class SettingsList : public ui::TableViewController, public ui::TableViewDataSource {
 public:
  int numberOfSections(ui::TableView&) override { return 2; }
  // Two rows in section 0 and one in section 1. The titles array in cellForRow is 2 by 2, so its
  // last slot merely fills the array and belongs to no row.
  int numberOfRows(ui::TableView&, int section) override { return section == 0 ? 2 : 1; }
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& at) override {
    static const char* const titles[2][2] = {{"Security", "Privacy"}, {"Sign out", ""}};
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::standard);
    cell->textLabel()->setText(titles[at.section][at.row]);
    return cell;
  }
  // Gives both sections a title, which is what makes the print carry "Header" lines; the inbox
  // table gives none and prints its rows alone.
  std::optional<std::string> titleForHeader(ui::TableView&, int section) override {
    return section == 0 ? "Account" : "Session";
  }
};

// Buttons of one title: named by outlets alone, by one identifier the second also keeps under an
// outlet, by nothing, and in each row of a list by one identifier. Each tap says which it reached.
class TwinsScreen : public ui::ViewController, public ui::TableViewDataSource {
 public:
  // Creates pairs of buttons that share a title but differ in how they can be named, so that the
  // printed name and the tapped button can be checked against each other. The second argument of
  // add is never shown; it is what the button records when tapped.
  void loadView() override {
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 390, 844));
    const auto add = [&](const std::string& title, const std::string& which, double y) {
      auto button = titled(title, which, {20, y, 200, 40});
      root->addSubview(button);
      return button;
    };
    // These two have no accessibility identifier, so the outlet name is all that tells them apart:
    // they print as [buttonPhone] and [buttonPassphrase].
    registerOutlet("buttonPhone", add("Set up", "phone", 40));
    registerOutlet("buttonPassphrase", add("Set up", "passphrase", 90));
    // Comes before the form's button in the tree and so holds the name "cancel". The form's button
    // carries the same identifier and falls back on its outlet, printing as [buttonFormCancel].
    // Swapping the two would change which of them a tap on "cancel" reaches.
    add("Cancel", "sheet's cancel", 140)->setAccessibilityIdentifier("cancel");
    auto formCancel = add("Cancel", "form's cancel", 190);
    formCancel->setAccessibilityIdentifier("cancel");
    registerOutlet("buttonFormCancel", formCancel);
    // Neither an identifier nor an outlet, so both print as plain "Done" with no brackets, and the
    // test does not try to tap them.
    add("Done", "first done", 240);
    add("Done", "second done", 290);
    table = std::make_shared<ui::TableView>(ui::Rect(0, 340, 390, 400));
    root->addSubview(table);
    setView(root);
  }
  void viewDidLoad() override {
    // Same two-step cast as in InboxScreen, and the same need for a shared_ptr owner. The table
    // exists by now because loadView has run.
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(
        std::static_pointer_cast<TwinsScreen>(shared_from_this())));
  }
  int numberOfRows(ui::TableView&, int) override { return 2; }
  // Makes a new cell for each call rather than dequeuing one, so a button's action cannot be left
  // over from another row. The action records the person, as in "remove Ann", which lets the test
  // see whose row was tapped.
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& at) override {
    const std::string person = at.row == 0 ? "Ann" : "Bob";
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::standard);
    cell->textLabel()->setText(person);
    auto remove = titled("Remove", "remove " + person, {300, 0, 80, 44});
    // The same identifier in each row, so by itself it names no single button; the row has to be
    // given along with it.
    remove->setAccessibilityIdentifier("remove");
    cell->contentView()->addSubview(remove);
    return cell;
  }

  std::shared_ptr<ui::TableView> table;
  // What the tapped buttons recorded, in the order of the taps. The test compares the whole list,
  // so a missing, doubled or misdirected tap would show.
  std::vector<std::string> tapped;

 private:
  std::shared_ptr<ui::Button> titled(const std::string& title, const std::string& which, ui::Rect frame) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    // Takes a copy of the word, because callers pass strings that are gone once the call returns.
    // The screen is captured as a bare pointer, so it must outlive any tap; a shared_ptr here
    // would have the screen own a button that owns the screen.
    button->addAction([this, which](ui::Control&) { tapped.push_back(which); },
                      ui::ControlEvent::touchUpInside);
    return button;
  }
};

}  // namespace sample

namespace {

class UiRenderer : public uitest::UiFixture {};

// Puts the commonest parts into one picture: a navigation stack, a list with a chosen row, and an
// alert on top. The alert starts at the left margin because it stands beside the navigation
// controller in the print, not inside the inbox that presented it.
TEST_F(UiRenderer, PrintsTheSampleScreenWithAnAlertOverIt) {
  auto inbox = std::make_shared<sample::InboxScreen>();
  auto window = showInKeyWindow(ui::NavigationController::withRootViewController(inbox));
  ui::ScreenDriver driver;
  // Section 0, row 1, which is Bob: the row that carries "(selected)" further down. The check
  // stops the test here if the row cannot be tapped, since the long comparison would then fail for
  // a less obvious reason.
  ASSERT_TRUE(driver.tapRow({0, 1}));
  auto alert =
      ui::AlertController::make("Delete message?", "It cannot be restored.", ui::AlertControllerStyle::alert);
  alert->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::cancel));
  alert->addAction(ui::AlertAction::make("Delete", ui::AlertActionStyle::destructive));
  // The field is secure, so its four characters are expected as four bullets: the print gives away
  // the length and not the text.
  alert->addTextField([](ui::TextField& field) {
    field.setSecureTextEntry(true);
    field.setText("pin1");
  });
  inbox->present(alert, true);
  // The presentation is animated and completes on a later turn of the main queue, so it is let
  // finish before the window is printed.
  drainMain();

  EXPECT_EQ(ui::ScreenRenderer::renderKeyWindow(),
            "NavigationController\n"
            "  InboxScreen\n"
            "    Label \"3 messages\"\n"
            "    TextField placeholder \"Search\"\n"
            "    Button \"Compose\" (disabled)\n"
            "    Table\n"
            "      Row 0.0 (disclosure)\n"
            "        Label \"Ann\"\n"
            "        Label \"Hello from Ann\"\n"
            "      Row 0.1 (disclosure) (selected)\n"
            "        Label \"Bob\"\n"
            "        Label \"Hello from Bob\"\n"
            "      Row 0.2 (disclosure)\n"
            "        Label \"Cy\"\n"
            "        Label \"Hello from Cy\"\n"
            "  NavigationBar \"Inbox\"\n"
            "    BarButton \"Edit\"\n"
            "Alert \"Delete message?\"\n"
            "  Message \"It cannot be restored.\"\n"
            "  TextField \"••••\" (secure)\n"
            "  Action \"Cancel\" (cancel)\n"
            "  Action \"Delete\" (destructive)\n");
}

// An action that shows a picture says which, as a control does; one without says nothing of it.
TEST_F(UiRenderer, PrintsTheScreenOfAnActionSheetAboveItsActionsAndTheirPictures) {
  // Neither title nor message is given, so the sheet is expected as a bare "ActionSheet" line with
  // no "Message" under it.
  auto screen = std::make_shared<ui::ViewController>();
  auto window = showInKeyWindow(screen);
  auto sheet = ui::AlertController::make(std::nullopt, std::nullopt, ui::AlertControllerStyle::actionSheet);
  // The sheet's own content is a whole view controller, expected one level inside the sheet under
  // its type name and ahead of the actions, although it holds only a single label.
  auto content = std::make_shared<ui::ViewController>();
  auto copy = std::make_shared<ui::Label>(ui::Rect(10, 0, 300, 20));
  copy->setText("Re: the plan");
  content->view()->addSubview(copy);
  content->setPreferredContentSize({320, 20});
  sheet->setContentViewController(content);
  sheet->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::cancel));
  // A standard action prints no style, unlike the cancel action above it. Its picture is therefore
  // the only thing in brackets after the title.
  const auto reply = ui::AlertAction::make("Reply", ui::AlertActionStyle::standard);
  reply->setImage(ui::Image::make("reply-arrow", {24, 24}));
  sheet->addAction(reply);
  screen->present(sheet, true);
  drainMain();

  EXPECT_EQ(ui::ScreenRenderer::render(*window),
            "ViewController\n"
            "ActionSheet\n"
            "  ViewController\n"
            "    Label \"Re: the plan\"\n"
            "  Action \"Cancel\" (cancel)\n"
            "  Action \"Reply\" (picture reply-arrow)\n");
}

// Renders the same controls twice, first while they can be touched and then after the card holding
// them stops taking touches. The card has no line of its own in either print: its controls stand
// directly under the screen.
TEST_F(UiRenderer, SaysWhatCannotBeTouchedWhatASwitchIsAndWhatIsPresentedOnTop) {
  auto screen = std::make_shared<ui::ViewController>();
  auto window = showInKeyWindow(screen);
  auto card = std::make_shared<ui::View>(ui::Rect(0, 0, 390, 200));
  auto sync = std::make_shared<ui::Switch>(ui::Rect(20, 20, 50, 30));
  sync->setAccessibilityIdentifier("switchSync");
  sync->setOn(true);
  // Has no identifier, so it prints its state alone, as "Switch off", where the first one prints
  // its name before the state.
  auto unnamed = std::make_shared<ui::Switch>(ui::Rect(20, 60, 50, 30));
  auto done = std::make_shared<ui::Button>(ui::Rect(20, 100, 100, 40));
  done->setTitle("Done");
  for (const auto& view : std::vector<std::shared_ptr<ui::View>>{sync, unnamed, done}) card->addSubview(view);
  screen->view()->addSubview(card);
  EXPECT_EQ(ui::ScreenRenderer::render(*window),
            "ViewController\n  Switch \"switchSync\" on\n  Switch off\n  Button \"Done\"\n");

  // The first switch is now off limits twice over, by its own flag and by the card's, and still
  // prints "(disabled)" once. The other switch and the button were left alone themselves; they get
  // the mark from the card they stand in.
  sync->setUserInteractionEnabled(false);
  card->setUserInteractionEnabled(false);
  // Presented with its style left as it was, so the screen beneath stays in the print. Both are
  // plain view controllers, and "(presented)" is what tells the upper one from the lower.
  screen->present(std::make_shared<ui::ViewController>(), false);
  drainMain();

  EXPECT_EQ(ui::ScreenRenderer::render(*window),
            "ViewController\n  Switch \"switchSync\" on (disabled)\n  Switch off (disabled)\n"
            "  Button \"Done\" (disabled)\nViewController (presented)\n");
}

// Follows one animation the catalog knows and one it does not through stopped, playing and stopped
// again. The unknown one keeps no name, does not play even when asked to, and has no line in any
// of the three prints.
TEST_F(UiRenderer, AnAnimationShowsItsAssetAndWhetherItPlaysAndAnUnknownOneNothing) {
  // Only this name is registered; "ripples" is deliberately absent from the catalog, which is what
  // makes the second view the unknown one.
  ui::AssetCatalog::shared().registerAnimation("waves");
  auto screen = std::make_shared<ui::ViewController>();
  auto window = showInKeyWindow(screen);
  auto known = std::make_shared<ui::AnimationView>("waves");
  auto unknown = std::make_shared<ui::AnimationView>("ripples");
  screen->view()->addSubview(known);
  screen->view()->addSubview(unknown);
  EXPECT_FALSE(unknown->animationName());
  EXPECT_EQ(ui::ScreenRenderer::render(*window), "ViewController\n  Animation waves\n");

  known->setLoopMode(ui::AnimationLoopMode::loop);
  known->play();
  unknown->play();
  EXPECT_FALSE(unknown->isAnimationPlaying());
  EXPECT_EQ(ui::ScreenRenderer::render(*window), "ViewController\n  Animation waves (playing)\n");
  // Stopping takes the "(playing)" mark away again, so the mark follows the present state and not
  // the fact that it was once played.
  known->stop();
  EXPECT_EQ(ui::ScreenRenderer::render(*window), "ViewController\n  Animation waves\n");
}

TEST_F(UiRenderer, AnImageShowsItsAssetNameOrElseItsSize) {
  auto screen = std::make_shared<ui::ViewController>();
  auto window = showInKeyWindow(screen);
  auto asset = std::make_shared<ui::ImageView>();
  asset->setImage(ui::Image::make("avatar", {40, 40}));
  screen->view()->addSubview(asset);
  auto photo = std::make_shared<ui::ImageView>();
  // Made from raw bytes, so there is no asset name to print. The 2x3 in the expected line is the
  // size passed here, not something measured from the single byte.
  photo->setImage(ui::Image::fromData({0x01}, {2, 3}, 1));
  screen->view()->addSubview(photo);
  EXPECT_EQ(ui::ScreenRenderer::render(*window), "ViewController\n  Image avatar\n  Image (unnamed 2x3)\n");
}

// Covers views added to the window itself instead of to a screen. They are expected under
// "Overlay", after the screens, and vanish from the print when they cannot be seen.
TEST_F(UiRenderer, OverlaysFollowTheScreensAndHiddenOnesAreLeftOut) {
  auto screen = std::make_shared<ui::ViewController>();
  auto window = showInKeyWindow(screen);
  auto toast = std::make_shared<ui::View>(ui::Rect(0, 700, 390, 60));
  auto message = std::make_shared<ui::Label>();
  message->setText("Copied");
  toast->addSubview(message);
  window->addSubview(toast);
  EXPECT_EQ(ui::ScreenRenderer::render(*window), "ViewController\nOverlay\n  Label \"Copied\"\n");

  // A table with no data source has no rows to print, but a label placed straight into it still
  // counts as its content. The table is added after the toast, yet its lines come first, since it
  // belongs to the screen.
  auto empty = std::make_shared<ui::TableView>(ui::Rect(0, 0, 390, 400));
  auto note = std::make_shared<ui::Label>(ui::Rect(0, 0, 390, 40));
  note->setText("No accounts yet");
  empty->addSubview(note);
  screen->view()->addSubview(empty);
  EXPECT_EQ(ui::ScreenRenderer::render(*window),
            "ViewController\n  Table\n    Label \"No accounts yet\"\nOverlay\n  Label \"Copied\"\n");
  // Taken out again so that the next comparison depends on the toast alone.
  empty->removeFromSuperview();

  // Fully transparent is treated like hidden: the overlay goes, together with the label inside it,
  // though neither was removed.
  toast->setAlpha(0);
  EXPECT_EQ(ui::ScreenRenderer::render(*window), "ViewController\n");
  // After the reset there is no key window to print, so the result is an empty string, even though
  // the test still holds the window it made.
  ui::Application::shared().reset();
  EXPECT_EQ(ui::ScreenRenderer::renderKeyWindow(), "");
}

// A result's title shows which of its words are marked, each marked run in order; a colour that
// is only the text's own marks nothing.
TEST_F(UiRenderer, ALabelShowsTheRunsOnABackgroundColour) {
  auto screen = std::make_shared<ui::ViewController>();
  auto window = showInKeyWindow(screen);
  auto title = std::make_shared<ui::Label>(ui::Rect(0, 0, 390, 40));
  // Ranges below are a start and a length in this text. "Budget" is {0, 6}, "budget" is {15, 6}
  // and "report" is {22, 6}, which ends exactly at the text's 28 characters. Changing the wording
  // means counting them again.
  ui::AttributedString text("Budget and the budget report");
  ui::TextAttributes mark;
  mark.backgroundColor = ui::Color::orange();
  ASSERT_TRUE(text.addAttributes(mark, {0, 6}));
  ASSERT_TRUE(text.addAttributes(mark, {15, 6}));
  // Sets only the colour of the letters, so "report" is expected to be missing from the list of
  // marked words.
  ui::TextAttributes coloured;
  coloured.foregroundColor = ui::Color::red();
  ASSERT_TRUE(text.addAttributes(coloured, {22, 6}));
  title->setAttributedText(text);
  screen->view()->addSubview(title);
  EXPECT_EQ(ui::ScreenRenderer::render(*window),
            "ViewController\n  Label \"Budget and the budget report\" (marked \"Budget\", \"budget\")\n");
  // Plain text replaces the attributed text along with its marks. The word is the same as one
  // marked before, so a mark left behind would show.
  title->setText("Budget");
  EXPECT_EQ(ui::ScreenRenderer::render(*window), "ViewController\n  Label \"Budget\"\n");
}

// A drawn gauge says its state through its value; a plain view without one prints nothing.
TEST_F(UiRenderer, ViewsWithAValuePrintIt) {
  auto screen = std::make_shared<ui::ViewController>();
  auto window = showInKeyWindow(screen);
  auto gauge = std::make_shared<ui::View>(ui::Rect(0, 0, 40, 40));
  // The value alone earns a plain view its line, printed after the word "View".
  gauge->setAccessibilityValue("25 of 30 s left");
  screen->view()->addSubview(gauge);
  auto named = std::make_shared<ui::View>(ui::Rect(0, 50, 40, 40));
  // With an identifier as well, the name takes the place of the word "View", giving "Ring"
  // followed by the value. The third view below has neither and is expected to print nothing.
  named->setAccessibilityIdentifier("Ring");
  named->setAccessibilityValue("3 of 30 s left");
  screen->view()->addSubview(named);
  screen->view()->addSubview(std::make_shared<ui::View>(ui::Rect(0, 100, 40, 40)));
  EXPECT_EQ(ui::ScreenRenderer::render(*window),
            "ViewController\n  View \"25 of 30 s left\"\n  Ring \"3 of 30 s left\"\n");
}

// A shared file prints by its name only, wherever the app wrote it.
TEST_F(UiRenderer, AShareSheetListsItsItems) {
  // One share sheet and the lines expected for it beneath the presenting screen, which the loop
  // puts in front.
  struct Case {
    std::shared_ptr<ui::ActivityViewController> sheet;
    std::string printed;
  };
  // Built ahead of the list because the subject is set by a separate call. It is the one sheet
  // with a subject, and so the one whose first line carries a title.
  auto texts = std::make_shared<ui::ActivityViewController>(std::vector<std::string>{"codes"});
  texts->setSubject("Backup");
  // Covers the three kinds of item. A file is cut down to its last path part, spaces kept, while a
  // web address is printed whole, and raw data shows only its length, 3 bytes for "abc". The
  // addresses are dereferenced unchecked, so they must be ones that parse.
  const std::vector<Case> cases = {
      {texts, "ShareSheet \"Backup\"\n  Text \"codes\"\n"},
      {std::make_shared<ui::ActivityViewController>(std::vector<platform::URL>{
           *platform::URL::fileURL("/tmp/x1/report 1.pdf"), *platform::URL::make("https://kelo.test/a")}),
       "ShareSheet\n  File \"report 1.pdf\"\n  URL \"https://kelo.test/a\"\n"},
      {std::make_shared<ui::ActivityViewController>(
           std::vector<platform::Data>{platform::dataFromString("abc")}),
       "ShareSheet\n  Data 3 bytes\n"},
  };
  for (const auto& [sheet, printed] : cases) {
    // A new screen and window for each case, so no sheet from the case before can appear in the
    // next print.
    auto screen = std::make_shared<ui::ViewController>();
    auto window = showInKeyWindow(screen);
    screen->present(sheet, false);
    drainMain();
    EXPECT_EQ(ui::ScreenRenderer::render(*window), "ViewController\n" + printed);
  }
}

// The controller's view is the table itself, so "Table" stands directly under the screen's name.
// Each header is expected above its own rows although the cells enter the table first, so printing
// the subviews in the order they were added would fail here.
TEST_F(UiRenderer, AScreenWhoseViewIsATableShowsItsSectionsAndRowsInTheirPlaces) {
  auto window = showInKeyWindow(std::make_shared<sample::SettingsList>());

  EXPECT_EQ(ui::ScreenRenderer::render(*window),
            "SettingsList\n"
            "  Table\n"
            "    Header \"Account\"\n"
            "    Row 0.0\n"
            "      Label \"Security\"\n"
            "    Row 0.1\n"
            "      Label \"Privacy\"\n"
            "    Header \"Session\"\n"
            "    Row 1.0\n"
            "      Label \"Sign out\"\n");
}

// Three pages lie side by side and only the one turned to may print. With a width of 390 the
// labels start at 20, 410 and 800; an offset of 390 shows 390 to 780, which holds only the second.
TEST_F(UiRenderer, APagerShowsOnlyThePageItIsTurnedTo) {
  auto screen = std::make_shared<ui::ViewController>();
  auto window = showInKeyWindow(screen);
  const double width = screen->view()->bounds().width();
  auto pager = std::make_shared<ui::ScrollView>(ui::Rect(0, 100, width, 300));
  pager->setPagingEnabled(true);
  pager->setContentSize({3 * width, 300});
  // The labels sit in this strip and not directly in the pager, so what is out of view has to be
  // judged through a view in between. Neither the strip nor the pager prints a line.
  auto strip = std::make_shared<ui::View>(ui::Rect(0, 0, 3 * width, 300));
  pager->addSubview(strip);
  for (int page = 0; page < 3; ++page) {
    auto label = std::make_shared<ui::Label>(ui::Rect(page * width + 20, 20, 200, 30));
    label->setText("Page " + std::to_string(page + 1));
    strip->addSubview(label);
  }
  // Stands outside the pager and must therefore print the same before and after the page is
  // turned.
  auto caption = std::make_shared<ui::Label>(ui::Rect(20, 40, 200, 30));
  caption->setText("Sessions");
  screen->view()->addSubview(caption);
  screen->view()->addSubview(pager);

  EXPECT_EQ(ui::ScreenRenderer::render(*window), "ViewController\n  Label \"Sessions\"\n  Label \"Page 1\"\n");
  pager->setContentOffset({width, 0});
  EXPECT_EQ(ui::ScreenRenderer::render(*window), "ViewController\n  Label \"Sessions\"\n  Label \"Page 2\"\n");
}

// A control with no text a person can read shows the name a person taps it by.
TEST_F(UiRenderer, AControlWithoutTextShowsItsAccessibilityIdentifier) {
  // Sets out what a control falls back on when its title says nothing: first its identifier in
  // brackets, and empty brackets if it has none. Only the named buttons add "(no picture)"; the
  // anonymous one prints "Button []" and no more.
  auto screen = std::make_shared<ui::ViewController>();
  auto window = showInKeyWindow(screen);
  auto named = std::make_shared<ui::Button>(ui::Rect(0, 40, 40, 40));
  named->setAccessibilityIdentifier("buttonTick");
  auto emptyTitle = std::make_shared<ui::Button>(ui::Rect(0, 90, 40, 40));
  // An empty title counts as no title, so this button prints in the same form as the one whose
  // title was never set.
  emptyTitle->setTitle("");
  emptyTitle->setAccessibilityIdentifier("buttonClose");
  auto anonymous = std::make_shared<ui::Button>(ui::Rect(0, 140, 40, 40));
  auto titled = std::make_shared<ui::Button>(ui::Rect(0, 190, 80, 40));
  titled->setTitle("Save");
  // Has an identifier too, but the readable title is enough and the name is left out of the print.
  titled->setAccessibilityIdentifier("buttonSave");
  auto field = std::make_shared<ui::TextField>(ui::Rect(0, 240, 200, 40));
  field->setAccessibilityIdentifier("phoneField");
  // An icon font's glyph is no text either; without a name it shows as it is.
  auto glyph = std::make_shared<ui::Button>(ui::Rect(0, 290, 40, 40));
  glyph->setTitle("\xEE\xA4\x85");
  // With a name to go by, the button prints the name and gives the glyph as a code, "glyph
  // U+E905", instead of the character itself.
  glyph->setAccessibilityIdentifier("buttonAttach");
  auto unnamedGlyph = std::make_shared<ui::Button>(ui::Rect(0, 340, 40, 40));
  unnamedGlyph->setTitle("\xEF\xA3\xBF");
  auto lastBeforeGlyphs = std::make_shared<ui::Button>(ui::Rect(0, 390, 40, 40));
  // Has an identifier and still prints its title, so this character counts as text and not as an
  // icon glyph. It guards against the glyph test reaching too far.
  lastBeforeGlyphs->setTitle("\xED\x9F\xBB");
  lastBeforeGlyphs->setAccessibilityIdentifier("buttonHangul");
  for (const auto& view : std::vector<std::shared_ptr<ui::View>>{named, emptyTitle, anonymous, titled, field, glyph,
                                                                 unnamedGlyph, lastBeforeGlyphs}) {
    screen->view()->addSubview(view);
  }

  EXPECT_EQ(ui::ScreenRenderer::render(*window),
            "ViewController\n"
            "  Button [buttonTick] (no picture)\n"
            "  Button [buttonClose] (no picture)\n"
            "  Button []\n"
            "  Button \"Save\"\n"
            "  TextField [phoneField]\n"
            "  Button [buttonAttach] (glyph U+E905)\n"
            "  Button \"\xEF\xA3\xBF\"\n"
            "  Button \"\xED\x9F\xBB\"\n");
}

// A person sees the picture a named button shows, or that it shows none; the name `type` takes a
// field by, beside its placeholder; and the controls at a field's edges, each by its name. A bar
// item shown in no colour is not seen.
TEST_F(UiRenderer, NamedControlsShowTheirPicturesAndAFieldItsNameAndEdges) {
  auto screen = std::make_shared<ui::ViewController>();
  auto navigation = ui::NavigationController::withRootViewController(screen);
  auto window = showInKeyWindow(navigation);
  auto pictured = std::make_shared<ui::Button>(ui::Rect(0, 100, 40, 40));
  pictured->setAccessibilityIdentifier("buttonAdd");
  pictured->setImage(ui::Image::make("plus", {24, 24}));
  // Holds no text, so the secure field shows its placeholder and no bullets; name, placeholder and
  // mark all share one line.
  auto password = std::make_shared<ui::TextField>(ui::Rect(0, 150, 300, 40));
  password->setAccessibilityIdentifier("fieldPassword");
  password->setPlaceholder("Password");
  password->setSecureTextEntry(true);
  auto eye = std::make_shared<ui::Button>(ui::Rect(0, 0, 30, 30));
  eye->setAccessibilityIdentifier("buttonEye");
  eye->setImage(ui::Image::make("eye", {24, 24}));
  password->setRightView(eye);
  // The edge view is set to show always, so it does not depend on whether the field is being
  // edited. It prints one level inside the field.
  password->setRightViewMode(ui::TextFieldViewMode::always);
  auto query = std::make_shared<ui::TextField>(ui::Rect(0, 200, 300, 40));
  query->setAccessibilityIdentifier("queryBar");
  query->setText("report");
  // A plain view that can be tapped: the recognizer has no action and is there only to make it so.
  // It prints its name in brackets after "View", with its picture one level further in.
  auto microphone = std::make_shared<ui::View>(ui::Rect(0, 0, 30, 30));
  microphone->setAccessibilityIdentifier("voiceButton");
  microphone->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>());
  auto picture = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 30, 30));
  picture->setImage(ui::Image::make("mic", {24, 24}));
  microphone->addSubview(picture);
  // A mere wrapper between the field and the microphone. It is expected to print nothing and to
  // add no level of its own.
  auto side = std::make_shared<ui::View>(ui::Rect(0, 0, 30, 30));
  side->addSubview(microphone);
  query->setLeftView(side);
  query->setLeftViewMode(ui::TextFieldViewMode::always);
  for (const auto& view : std::vector<std::shared_ptr<ui::View>>{pictured, password, query}) {
    screen->view()->addSubview(view);
  }
  auto unseen = ui::BarButtonItem::withTitle("Edit");
  // A clear tint leaves the item in the bar but invisible, so only "Done" is expected. The screen
  // has no title either, which leaves the "NavigationBar" line bare.
  unseen->setTintColor(ui::Color::clear());
  screen->navigationItem().setRightBarButtonItems({ui::BarButtonItem::withTitle("Done"), unseen});

  EXPECT_EQ(ui::ScreenRenderer::render(*window),
            "NavigationController\n"
            "  ViewController\n"
            "    Button [buttonAdd] (picture plus)\n"
            "    TextField [fieldPassword] placeholder \"Password\" (secure)\n"
            "      Button [buttonEye] (picture eye)\n"
            "    TextField [queryBar] \"report\"\n"
            "      View [voiceButton]\n"
            "        Image mic\n"
            "  NavigationBar\n"
            "    BarButton \"Done\"\n");
}

// A sheet of a from-day and a to-day: its segments by their places, the one chosen, and the day the
// wheel shows with the first and last it offers; and two buttons of one title, each by the name that
// tells it apart, where a lone one needs none.
TEST_F(UiRenderer, SegmentsADateWheelAndTwinButtonsShowWhatTellsThemApart) {
  auto screen = std::make_shared<ui::ViewController>();
  auto window = showInKeyWindow(screen);
  // Reads day, month, year and time in the current time zone, so "1-3-2024" is the first of March.
  // The result is dereferenced unchecked, so the text must fit the pattern. The times are dropped
  // in the print: 09:00 on that day comes out as "earliest 1-3-2024".
  const auto day = [](const char* text) {
    return *platform::DateFormatter("d-M-yyyy HH:mm", "en_US_POSIX", platform::Locale::currentTimeZone()).date(text);
  };
  auto ends = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"From : Mar-01-2024", "To : Mar-05-2024"});
  ends->setFrame({16, 40, 338, 32});
  // Places count from 0, so this chooses "To", the segment printed as "Segment 1".
  ends->setSelectedSegmentIndex(1);
  auto oneDay = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"From", "To"});
  oneDay->setFrame({16, 80, 338, 32});
  oneDay->setSelectedSegmentIndex(0);
  // The mark goes on the control's own line and not on its segments, and the chosen segment is
  // still shown as selected.
  oneDay->setUserInteractionEnabled(false);
  auto wheel = std::make_shared<ui::DatePicker>();
  wheel->setFrame({0, 120, 390, 200});
  wheel->setDatePickerMode(ui::DatePickerMode::date);
  wheel->setMinimumDate(day("1-3-2024 09:00"));
  wheel->setMaximumDate(day("5-3-2024 18:00"));
  wheel->setDate(day("3-3-2024 12:00"));
  auto cancelSheet = std::make_shared<ui::Button>(ui::Rect(0, 380, 100, 40));
  cancelSheet->setTitle("Cancel");
  cancelSheet->setAccessibilityIdentifier("cancelButton");
  auto cancelForm = std::make_shared<ui::Button>(ui::Rect(0, 430, 100, 40));
  cancelForm->setTitle("Cancel");
  cancelForm->setAccessibilityIdentifier("formCancel");
  // Named like the two cancel buttons, but its title occurs once on the screen, so the name is
  // left out. Another button titled "Apply" would bring it into the print.
  auto apply = std::make_shared<ui::Button>(ui::Rect(0, 480, 100, 40));
  apply->setTitle("Apply");
  apply->setAccessibilityIdentifier("applyButton");
  for (const auto& view :
       std::vector<std::shared_ptr<ui::View>>{ends, oneDay, wheel, cancelSheet, cancelForm, apply}) {
    screen->view()->addSubview(view);
  }

  EXPECT_EQ(ui::ScreenRenderer::render(*window),
            "ViewController\n"
            "  SegmentedControl\n"
            "    Segment 0 \"From : Mar-01-2024\"\n"
            "    Segment 1 \"To : Mar-05-2024\" (selected)\n"
            "  SegmentedControl (disabled)\n"
            "    Segment 0 \"From\" (selected)\n"
            "    Segment 1 \"To\"\n"
            "  DatePicker 3-3-2024 (earliest 1-3-2024) (latest 5-3-2024)\n"
            "  Button [cancelButton] \"Cancel\"\n"
            "  Button [formCancel] \"Cancel\"\n"
            "  Button \"Apply\"\n");
}

// Each of two buttons of one title shows the name a tap reaches it by, and that tap reaches it: an
// identifier another button takes first gives way to an outlet; in a row, the tap goes in the row.
TEST_F(UiRenderer, TwinButtonsShowTheNameATapReachesEachBy) {
  // First checks the printed names, then uses those same names to tap, so the print and the driver
  // cannot drift apart unnoticed. The screen is kept in its own variable because its record of
  // taps is read at the end.
  auto screen = std::make_shared<sample::TwinsScreen>();
  auto window = showInKeyWindow(screen);

  EXPECT_EQ(ui::ScreenRenderer::renderKeyWindow(),
            "TwinsScreen\n"
            "  Button [buttonPhone] \"Set up\"\n"
            "  Button [buttonPassphrase] \"Set up\"\n"
            "  Button [cancel] \"Cancel\"\n"
            "  Button [buttonFormCancel] \"Cancel\"\n"
            "  Button \"Done\"\n"
            "  Button \"Done\"\n"
            "  Table\n"
            "    Row 0.0\n"
            "      Label \"Ann\"\n"
            "      Button [remove] \"Remove\"\n"
            "    Row 0.1\n"
            "      Label \"Bob\"\n"
            "      Button [remove] \"Remove\"\n");
  ui::ScreenDriver driver;
  for (const auto* name : {"buttonPhone", "buttonPassphrase", "cancel", "buttonFormCancel"}) {
    EXPECT_TRUE(driver.tap(ui::ViewQuery::any(name))) << name;
  }
  // The name "remove" occurs in both rows, so the tap is confined to the row showing the person's
  // name.
  for (const auto* person : {"Ann", "Bob"}) {
    EXPECT_TRUE(driver.tapInRow(ui::ViewQuery::any("remove"), person)) << person;
  }
  // A successful tap only says that some button was reached; this says which. The order is that of
  // the two loops above, and "cancel" must have reached the sheet's button and not the form's.
  EXPECT_EQ(screen->tapped, (std::vector<std::string>{"phone", "passphrase", "sheet's cancel",
                                                      "form's cancel", "remove Ann", "remove Bob"}));
}

}  // namespace
