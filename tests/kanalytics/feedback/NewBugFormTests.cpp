/*
 * Opens the feedback form in each of its kinds and checks what taps, typing, picked photos and
 * deletions leave in its views and its attachment list. open() builds a new window, root and form,
 * runs the prepare callback before the form is presented and drains the main queue, so a test
 * starts on a settled screen. Shared state such as the log folder, the diagnostics and the photo
 * permission is set before open(), because the form reads it while it comes up or when a button is
 * tapped. Loops that open several forms dismiss each one and drain again before the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "KAnalytics/BugSquashKit/KADiagnosticInfoViewController.h"
#include "KAnalytics/BugSquashKit/KAPlaceHolderTextView.h"
#include "KAnalytics/BugSquashKit/KASystemLogListViewController.h"
#include "KAnalytics/BugSquashKit/Picker/KAImageListViewCell.h"
#include "KAnalytics/BugSquashKit/Picker/KAImagePicker.h"
#include "KAnalytics/Logger/KALog.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KASystemInfo.h"
#include "platform/foundation/TextMatching.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "tests/kanalytics/SdkScreenFixture.h"
#include "tests/kanalytics/feedback/FeedbackFormFixture.h"
#include "platform/ui/Toolbar.h"

namespace kanalytics {
namespace {

using kanalyticstest::FeedbackFormFixture;
using kanalyticstest::SdkScreenFixture;

class NewBugFormTest : public FeedbackFormFixture<SdkScreenFixture> {
 protected:

  // Static, like records(), so that the prepare lambdas can call it without capturing the test.
  // Every call makes a new image, which is what lets deleteButtonOf() tell one row from another.
  static std::shared_ptr<KAImageRecord> record(double width = 40) {
    auto made = std::make_shared<KAImageRecord>();
    made->mainImage = platform::ui::Image::bitmap({width, 20}, 1);
    made->filename = "photo.jpg";
    return made;
  }
  // The widths step by 10, so three records are 40, 50 and 60 wide and no two pictures in a list
  // have the same size.
  static std::shared_ptr<KAImageList> records(std::size_t count) {
    auto list = std::make_shared<KAImageList>();
    for (std::size_t index = 0; index < count; ++index)
      list->push_back(record(40 + 10 * static_cast<double>(index)));
    return list;
  }

  // The delete button of the row that shows `shown`.
  std::shared_ptr<platform::ui::Button> deleteButtonOf(const std::shared_ptr<KAImageRecord>& shown) {
    // Matches by picture, not by row number, so the answer stays right after rows have moved. Only
    // visible cells are searched: lay the table out first, or the result is null even for a record
    // that is in the list.
    for (const auto& cell : form->attachmentsTable()->visibleCells()) {
      const auto row = std::dynamic_pointer_cast<KAImageListViewCell>(cell);
      if (row && row->imgView()->image() == shown->mainImage) return row->deleteButton();
    }
    return nullptr;
  }

  std::shared_ptr<platform::ui::AlertController> alertOnTop() const {
    // Follows the chain of presented screens from the root to its end. With no alert up, the chain
    // ends at the form's navigation wrapper, the cast fails and the result is null, so tests can
    // poll this until an alert arrives.
    auto top = root->presentedViewController();
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return std::dynamic_pointer_cast<platform::ui::AlertController>(top);
  }
};

TEST_F(NewBugFormTest, EachKindOpensWithItsTitleHintAndState) {
  struct Case {
    int kind;
    const char* titleKey;
    bool capitalised;
    const char* placeholderKey;
  };
  for (const Case& c :
       {Case{0, "kanalytics.feedback.navbar.title.reportbug", true, "kanalytics.bug.textview.placeholder"},
        Case{1, "kanalytics.feedback.navbar.title.feedback", false,
             "kanalytics.feedback.textview.placeholder"},
        Case{2, "kanalytics.feedback.navbar.title.helpme", true, "kanalytics.help.textview.placeholder"}}) {
    SCOPED_TRACE(c.kind);
    open(c.kind);
    // Kind 0 is the only one that starts in the screenshot editor. The other two start in the text
    // state with the keyboard focus already in the message.
    const bool editor = c.kind == 0;
    if (editor) {
      // The bug report starts in the editor; its own title comes with the text state.
      EXPECT_EQ(form->navigationItem().title(), bugSquashText("kanalytics.feedback.navbar.title.editor"));
      form->setFeedbackNavbar();
    }
    const std::string title = bugSquashText(c.titleKey);
    EXPECT_EQ(form->navigationItem().title(),
              c.capitalised ? platform::TextMatching::capitalized(title) : title);
    EXPECT_EQ(form->feedbackTextView()->placeholder(), bugSquashText(c.placeholderKey));
    // For kind 0 the setFeedbackNavbar() call above changed the title but not the state: the text
    // field is still not shown, the help label is still visible and the message has no focus.
    EXPECT_EQ(form->isTextFieldShown(), !editor);
    EXPECT_EQ(form->helpOverlayLabel()->isHidden(), !editor);
    EXPECT_EQ(form->feedbackTextView()->isFirstResponder(), !editor);
    EXPECT_TRUE(form->isLogEnabled());
    EXPECT_TRUE(form->isDiagnoEnabled());
    // The next open() replaces root, window and form, so this form is taken down and its pending
    // work run while they still exist.
    root->dismiss(false);
    drainMain();
  }
}

TEST_F(NewBugFormTest, TheBugReportSpringsInWithTheSketchToolAndItsHintFadesAfterASecond) {
  open(0, "user@example.com", [](NewBugViewController& screen) {
    screen.setBugScreenshot(platform::ui::Image::bitmap({300, 600}, 1));
  });
  EXPECT_TRUE(form->isfirstAppeareanceExecutionDone());
  EXPECT_TRUE(form->contentHolderView()->transform().isIdentity());
  EXPECT_EQ(form->sketchButton()->alpha(), 1.0);
  // An alpha of 1.0 marks the chosen tool and 0.6 one that is not chosen, so the sketch tool is
  // the one selected at the start.
  EXPECT_EQ(form->arrowButton()->alpha(), 0.6);
  // Kept in a local so that the label can still be examined after it has left its superview.
  const auto hint = form->helpOverlayLabel();
  EXPECT_EQ(hint->text(), bugSquashText("kanalytics.bug.annotate.button.title"));
  // One millisecond short of the second: the label must still be in the card. The single
  // millisecond added afterwards makes it 1000, and only then is it faded and removed.
  advance(std::chrono::milliseconds(999));
  drainMain();
  EXPECT_EQ(hint->superview(), form->contentHolderView());
  advance(std::chrono::milliseconds(1));
  drainMain();
  EXPECT_EQ(hint->alpha(), 0);
  EXPECT_FALSE(hint->superview());
}

TEST_F(NewBugFormTest, TheKitsAddressIsTheSenderUnlessItIsNoAddress) {
  struct Case {
    const char* address;
    bool anonymous;
  };
  for (const Case& c : {Case{"user@example.com", false}, Case{"default", true}, Case{"", true},
                        Case{"user@example", true}, Case{"user@example.c", true}}) {
    SCOPED_TRACE(c.address);
    open(1, c.address);
    EXPECT_EQ(form->isAnonymouse(), c.anonymous);
    EXPECT_EQ(form->dropDownButton()->isHidden(), c.anonymous);
    EXPECT_EQ(form->emailTextField()->isHidden(), c.anonymous);
    EXPECT_EQ(form->anonymousLabel()->isHidden(), !c.anonymous);
    // Holds in both outcomes: the address is displayed but can't be typed over. The way to change
    // the sender is the drop-down, which is hidden for an anonymous one.
    EXPECT_FALSE(form->emailTextField()->isUserInteractionEnabled());
    if (!c.anonymous) {
      EXPECT_EQ(form->emailTextField()->text(), c.address);
    }
    root->dismiss(false);
    drainMain();
  }
}

TEST_F(NewBugFormTest, TheSenderMenuSwitchesToAnonymousAndBack) {
  open(1);
  // The drop-down shows its picture beside the address.
  ASSERT_TRUE(tap("drop_down_light"));
  auto sheet = alertOnTop();
  ASSERT_TRUE(sheet);
  // One action for the kit's address, which comes first, and one for anonymous.
  ASSERT_EQ(sheet->actions().size(), 2U);
  EXPECT_EQ(sheet->actions()[0]->title(), "user@example.com");
  ASSERT_TRUE(platform::ui::ScreenDriver().tapAlertAction(
      bugSquashText("kanalytics.feedback.label.title.anonymous")));
  drainMain();
  EXPECT_TRUE(form->isAnonymouse());
  EXPECT_TRUE(form->emailTextField()->isHidden());
  EXPECT_FALSE(form->anonymousLabel()->isHidden());
  ASSERT_TRUE(tap("drop_down_light"));
  // The form has to remember the address while it is anonymous, otherwise the reopened menu would
  // have no action with this title to tap.
  ASSERT_TRUE(platform::ui::ScreenDriver().tapAlertAction("user@example.com"));
  drainMain();
  EXPECT_FALSE(form->isAnonymouse());
  EXPECT_FALSE(form->emailTextField()->isHidden());
  EXPECT_TRUE(form->anonymousLabel()->isHidden());
}

TEST_F(NewBugFormTest, TheSendersSwitchFlipsWhenTapped) {
  open(1);
  // Compared with whatever state the switch starts in, so the test doesn't depend on a default:
  // one tap must change it and a second must restore it.
  const bool before = form->enableEmailSwitch()->isOn();
  ASSERT_TRUE(tap("enableEmailSwitch"));
  EXPECT_NE(form->enableEmailSwitch()->isOn(), before);
  ASSERT_TRUE(tap("enableEmailSwitch"));
  EXPECT_EQ(form->enableEmailSwitch()->isOn(), before);
}

TEST_F(NewBugFormTest, TheKeyboardBarHasARowForLogsAndOneForDiagnostics) {
  struct Case {
    std::vector<std::string> logFiles;  // none: no log folder at all
    bool diagnostics;
    bool logsRow;
    double height;
  };
  const auto logs = device.path() / "Logs";
  // Each visible row adds 56, so one row gives 56 and both give 112. A folder that holds only
  // ".DS_Store" counts as having no logs, and next to "app.log" that file changes nothing.
  for (const Case& c :
       {Case{{}, false, false, 0}, Case{{".DS_Store"}, false, false, 0}, Case{{"app.log"}, false, true, 56},
        Case{{}, true, false, 56}, Case{{".DS_Store", "app.log"}, true, true, 112}}) {
    SCOPED_TRACE(c.height);
    // The folder sits on the device shared by all the cases, so files from the case before would
    // otherwise still be there and bring up the logs row.
    std::filesystem::remove_all(logs);
    if (!c.logFiles.empty()) {
      std::filesystem::create_directories(logs);
      for (const auto& name : c.logFiles) std::ofstream(logs / name) << "line\n";
    }
    // Set even when the folder wasn't created, so the cases without files also cover a path that
    // leads nowhere.
    KALog::getInstance().setDirLogsPath(logs);
    // An empty array is enough to bring up the diagnostics row; only nullopt hides it.
    KBugSquashKit::listener().setDiagnoInfo(c.diagnostics ? std::optional(platform::PropertyValue::Array{})
                                                          : std::nullopt);
    open(1);
    EXPECT_EQ(form->accessoryView()->frame().height(), c.height);
    EXPECT_EQ(form->systemLogsView()->isHidden(), !c.logsRow);
    EXPECT_EQ(form->systemLogViewH()->constant(), c.logsRow ? 56 : 0);
    EXPECT_EQ(form->diagnoInfoView()->isHidden(), !c.diagnostics);
    // A later appearance, as after the log viewer, sizes nothing again.
    KBugSquashKit::listener().setDiagnoInfo(platform::PropertyValue::Array{});
    // Diagnostics are now present in every case, so sizing the bar again would raise the first
    // case from 0 to 56. The height has to stay as the first appearance set it.
    form->viewDidAppear(false);
    EXPECT_EQ(form->accessoryView()->frame().height(), c.height);
    root->dismiss(false);
    drainMain();
  }
}

TEST_F(NewBugFormTest, TheSwitchesOfTheBarDecideWhatIsSentAndDimTheirRow) {
  // Has to come before open(): the bar is sized when the form first appears, and rows whose data
  // arrives later would stay hidden with no switch to tap.
  giveLogsAndDiagnostics();
  open(1);
  // The bar stands above the keyboard while the message is typed.
  ASSERT_TRUE(form->feedbackTextView()->isFirstResponder());
  EXPECT_EQ(form->accessoryView()->window(), window);
  ASSERT_TRUE(tap("attachLogSwitch"));
  EXPECT_FALSE(form->isLogEnabled());
  EXPECT_EQ(form->logsHeaderLabel()->alpha(), 0.5);
  EXPECT_EQ(form->logsSubLabel()->alpha(), 0.5);
  ASSERT_TRUE(tap("attachDiagnoSwitch"));
  EXPECT_FALSE(form->isDiagnoEnabled());
  // The second tap has to undo the first completely, so both the flag and the full alpha of the
  // row's label are checked.
  ASSERT_TRUE(tap("attachDiagnoSwitch"));
  EXPECT_TRUE(form->isDiagnoEnabled());
  EXPECT_EQ(form->diagnoHeaderLabel()->alpha(), 1.0);
}

TEST_F(NewBugFormTest, TheTextAreaGrowsPastItsLeastHeightWithRoomBelowTheText) {
  open(1);
  // Up to a content height of 150 the area stays at 150; above that it is the content plus 50. The
  // step is therefore abrupt: 150 gives 150, but 151 gives 201.
  for (const auto& [content, height] :
       {std::pair{100.0, 150.0}, std::pair{150.0, 150.0}, std::pair{151.0, 201.0}}) {
    form->feedbackTextView()->setContentSize({300, content});
    form->textViewDidChange(*form->feedbackTextView());
    EXPECT_EQ(form->textViewH()->constant(), height) << content;
  }
  drainMain();
}

TEST_F(NewBugFormTest, TheKeyboardLiftsTheCardAndADownSwipeLowersIt) {
  open(2);
  ASSERT_TRUE(form->feedbackTextView()->isFirstResponder());
  // The message already has the focus when a form of kind 2 opens, so the card is lifted by now.
  // The exact distance is left open; only the return to 0 after the swipe is fixed.
  EXPECT_GT(form->contentHolderViewB()->constant(), 0);
  EXPECT_EQ(form->feedbackTextView()->inputAccessoryView(), form->accessoryView());
  const auto& recognizers = form->feedbackTextView()->gestureRecognizers();
  ASSERT_EQ(recognizers.size(), 1U);
  auto swipe = std::dynamic_pointer_cast<platform::ui::SwipeGestureRecognizer>(recognizers.front());
  ASSERT_TRUE(swipe);
  // An upward swipe must be turned down by the recognizer and leave the focus alone, so that only
  // the downward one closes the keyboard.
  EXPECT_FALSE(swipe->recognizeSwipe(form->feedbackTextView(), {10, 10},
                                     platform::ui::SwipeGestureRecognizer::Direction::up));
  EXPECT_TRUE(form->feedbackTextView()->isFirstResponder());
  EXPECT_TRUE(swipe->recognizeSwipe(form->feedbackTextView(), {10, 10},
                                    platform::ui::SwipeGestureRecognizer::Direction::down));
  EXPECT_FALSE(form->feedbackTextView()->isFirstResponder());
  EXPECT_EQ(form->contentHolderViewB()->constant(), 0);
}

TEST_F(NewBugFormTest, FullScreenSwapsTheCardsSizeConstraints) {
  // Both values are tried, because the two pairs must swap: if both were active at once the card
  // would have conflicting sizes, and with neither it would have none.
  for (const bool full : {false, true}) {
    open(1, "user@example.com", [full](NewBugViewController& screen) { screen.setShowsFullScreen(full); });
    EXPECT_EQ(form->normalContentHolderWidth()->isActive(), !full);
    EXPECT_EQ(form->normalContentHolderHeight()->isActive(), !full);
    EXPECT_EQ(form->fullscreenContentHolderWidth()->isActive(), full);
    EXPECT_EQ(form->fullscreenContentHolderHeight()->isActive(), full);
    root->dismiss(false);
    drainMain();
  }
}

TEST_F(NewBugFormTest, TheBugReportsBadgeShowsOnlyOnceTheScreenshotIsAnnotated) {
  open(0, "user@example.com", [](NewBugViewController& screen) {
    screen.setBugScreenshot(platform::ui::Image::bitmap({300, 600}, 1));
  });
  // Before annotation the badge may not exist yet or may exist but be hidden; either is accepted.
  EXPECT_FALSE(form->attachmentsBadge() && !form->attachmentsBadge()->isHidden());
  // Done ends the editing and produces bugToUpload, the picture that counts as the one attachment
  // on the badge.
  ASSERT_TRUE(tap(bugSquashText("kanalytics.feedback.navbar.button.title.done")));
  ASSERT_TRUE(form->bugToUpload());
  EXPECT_FALSE(form->attachmentsBadge()->isHidden());
  EXPECT_EQ(form->attachmentsBadge()->text(), "1");
  // Rebuilding the bar leaves one attachment button in it.
  form->setFeedbackNavbar();
  const auto& items = form->navigationItem().rightBarButtonItems();
  // The send item and the attachment view, and nothing more: a rebuild that added to the old items
  // instead of replacing them would give a larger count.
  ASSERT_EQ(items.size(), 2U);
  EXPECT_EQ(items[0]->title(), bugSquashText("kanalytics.feedback.navbar.button.title.send"));
  EXPECT_EQ(items[1]->customView(), form->attachButtonView());
  EXPECT_EQ(form->attachButton()->superview(), form->attachButtonView());
  drainMain();
}

TEST_F(NewBugFormTest, ThePickersAnswerSetsTheListBadgeAndHeading) {
  struct Case {
    int picked;  // -1: the picker hands over nothing
    double height;
    bool badgeShown;
  };
  // With three photos the height is 3 * 60 + 44 = 224, and an empty list still leaves the 44. A
  // null answer changes nothing: the height stays 0 and the two records set beforehand remain.
  for (const Case& c : {Case{3, 224, true}, Case{0, 44, false}, Case{-1, 0, true}}) {
    SCOPED_TRACE(c.picked);
    open(1, "user@example.com", [](NewBugViewController& screen) { screen.setArrImage(records(2)); });
    form->pickImages(c.picked < 0 ? nullptr : records(static_cast<std::size_t>(c.picked)));
    EXPECT_EQ(form->tableViewH()->constant(), c.height);
    // The count expected afterwards: 2 from the prepared list when the picker hands over null,
    // otherwise the number picked, since the answer replaces the list and is not added to it.
    const std::size_t kept = c.picked < 0 ? 2 : static_cast<std::size_t>(c.picked);
    EXPECT_EQ(form->arrImage()->size(), kept);
    EXPECT_EQ(form->attachmentsBadge()->isHidden(), !c.badgeShown);
    if (c.badgeShown) {
      EXPECT_EQ(form->attachmentsBadge()->text(), std::to_string(kept));
      EXPECT_EQ(form->attachmentsLabel()->text(), "Attachments (" + std::to_string(kept) + ")");
    }
    root->dismiss(false);
    drainMain();
  }
}

TEST_F(NewBugFormTest, SizesAreWholeKilobytesOf1025Bytes) {
  // The divisor is 1025 and the remainder is dropped: 1024 gives 0, 1025 gives 1, 2049 still gives
  // 1 and 2050 gives 2. The pairs sit on both sides of each step, so a divisor of 1024 would fail
  // at the first one.
  for (const auto& [bytes, kb] :
       {std::pair<std::size_t, long>{0, 0}, {1024, 0}, {1025, 1}, {2049, 1}, {2050, 2}}) {
    EXPECT_EQ(NewBugViewController::kilobytes(bytes), kb) << bytes;
  }
  open(1, "user@example.com", [](NewBugViewController& screen) { screen.setArrImage(records(1)); });
  // A new list that holds the same records, so the form receives a list object other than its own
  // while the pictures and file names stay shared.
  form->pickImages(std::make_shared<KAImageList>(*form->arrImage()));
  form->attachmentsTable()->layoutIfNeeded();
  const auto& shown = form->arrImage()->front();
  // record() leaves the size unset, so a value here was filled in on the way from the picker's
  // answer to the laid-out row.
  ASSERT_TRUE(shown->imageSize);
  EXPECT_EQ(*shown->imageSize, NewBugViewController::imageSizeInKB(*shown->mainImage));
  const auto cell =
      std::dynamic_pointer_cast<KAImageListViewCell>(form->attachmentsTable()->cellForRow({0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->descLabel()->text(), std::to_string(*shown->imageSize) + " KB");
  EXPECT_EQ(cell->titleLabel()->text(), "photo.jpg");
}

TEST_F(NewBugFormTest, EachRowsRemoveButtonTakesItsOwnPhotoOut) {
  open(1, "user@example.com", [](NewBugViewController& screen) { screen.setArrImage(records(3)); });
  form->pickImages(std::make_shared<KAImageList>(*form->arrImage()));
  form->attachmentsTable()->layoutIfNeeded();
  // A copy of the list, not a reference: the form's own list shrinks with each removal, while this
  // one keeps all three records available for comparison.
  const auto list = *form->arrImage();
  const auto first = deleteButtonOf(list[0]);
  const auto last = deleteButtonOf(list[2]);
  ASSERT_TRUE(first && last);
  ASSERT_TRUE(tap(first));
  // The last row moved up a place: its button still removes its own photo.
  ASSERT_TRUE(tap(deleteButtonOf(list[2])));
  ASSERT_EQ(form->arrImage()->size(), 1U);
  EXPECT_EQ(form->arrImage()->front(), list[1]);
  // One row of 60 plus the 44. Once the last row is removed the height falls to 0, unlike an empty
  // answer from the picker, which leaves 44.
  EXPECT_EQ(form->tableViewH()->constant(), 104);
  EXPECT_EQ(form->attachmentsBadge()->text(), "1");
  EXPECT_EQ(form->attachmentsLabel()->text(), "Attachments (1)");
  ASSERT_TRUE(tap(deleteButtonOf(list[1])));
  EXPECT_TRUE(form->arrImage()->empty());
  EXPECT_EQ(form->tableViewH()->constant(), 0);
  EXPECT_TRUE(form->attachmentsBadge()->isHidden());
  EXPECT_EQ(form->attachmentsLabel()->text(), "Attachments (0)");
  // A button of a row that is gone is on the screen no more.
  EXPECT_FALSE(tap(first));
  EXPECT_TRUE(form->arrImage()->empty());
}

// The stale-tag case a tap cannot reach: two rows' buttons pressed within one turn of the main
// queue, before the list reloads between them.
TEST_F(NewBugFormTest, ARemoveButtonPressedBeforeTheListReloadsStillTakesItsOwnPhoto) {
  open(1, "user@example.com", [](NewBugViewController& screen) { screen.setArrImage(records(3)); });
  form->pickImages(std::make_shared<KAImageList>(*form->arrImage()));
  form->attachmentsTable()->layoutIfNeeded();
  const auto list = *form->arrImage();
  // Sent straight to the button, without a tap and without draining in between, so the table still
  // shows all three rows when the second button is looked up.
  deleteButtonOf(list[0])->sendActions(platform::ui::ControlEvent::touchUpInside);
  // The list is down to two records by now, so this row's old position 2 lies past its end.
  // Removing by position would miss or take the wrong photo; list[1] must be the one left.
  deleteButtonOf(list[2])->sendActions(platform::ui::ControlEvent::touchUpInside);
  ASSERT_EQ(form->arrImage()->size(), 1U);
  EXPECT_EQ(form->arrImage()->front(), list[1]);
  // Runs the work the two presses left on the main queue while the form is still there.
  drainMain();
}

TEST_F(NewBugFormTest, WithPhotoAccessTheAttachButtonOpensThePickerOnTheAttachments) {
  platform::photos::PhotoLibrary::shared().setAuthorizationStatus(
      platform::photos::AuthorizationStatus::authorized);
  open(1, "user@example.com", [](NewBugViewController& screen) { screen.setArrImage(records(2)); });
  const auto picker = openPicker();
  EXPECT_TRUE(form->accessoryView()->isHidden());
  ASSERT_TRUE(picker);
  const auto navigation = picker->navigationController();
  ASSERT_TRUE(navigation);
  // The same list object, not an equal copy: the picker starts from the very records the form
  // holds.
  EXPECT_EQ(picker->selectedImages(), form->arrImage());
  EXPECT_EQ(picker->maxCount(), 5);
  EXPECT_EQ(picker->delegate(), form);
  EXPECT_EQ(navigation->modalPresentationStyle(), platform::ui::ModalPresentationStyle::formSheet);
  ASSERT_TRUE(tap(bugSquashText("kanalytics.feedback.common.button.title.close")));
  EXPECT_FALSE(form->presentedViewController());
}

TEST_F(NewBugFormTest, TheAddPhotosButtonBesideTheHeadingOpensThePickerInThePhotoKinds) {
  platform::photos::PhotoLibrary::shared().setAuthorizationStatus(
      platform::photos::AuthorizationStatus::authorized);
  for (const int kind : {0, 1, 2}) {
    open(kind);
    const auto& add = form->addAttachmentButton();
    // The bug report keeps this button hidden, but its title is set for all three kinds.
    EXPECT_EQ(add->isHidden(), kind == 0) << kind;
    EXPECT_EQ(add->title(), "Add photos") << kind;
    if (kind != 0) {
      // The list under the heading leaves the button to the finger.
      const auto tapped = platform::ui::ScreenDriver().tap(platform::ui::ViewQuery::identifier("addAttachment"));
      ASSERT_TRUE(tapped.succeeded()) << kind << ": " << tapped.failureReason();
      // The picker comes up some time after the tap, so the loop waits for it before looking at
      // what was presented.
      ASSERT_TRUE(pumpUntil([&] { return form->presentedViewController() != nullptr; })) << kind;
      const auto navigation =
          std::dynamic_pointer_cast<platform::ui::NavigationController>(form->presentedViewController());
      ASSERT_TRUE(navigation) << kind;
      const auto picker = std::dynamic_pointer_cast<KAImagePicker>(navigation->topViewController());
      ASSERT_TRUE(picker) << kind;
      EXPECT_EQ(picker->maxCount(), 5);
      ASSERT_TRUE(tap(bugSquashText("kanalytics.feedback.common.button.title.close")));
    }
    root->dismiss(false);
    drainMain();
  }
}

// The icon-font buttons show a glyph no one can read: each is named by its identifier.
TEST_F(NewBugFormTest, TheIconButtonsAreTappedByTheirNames) {
  platform::photos::PhotoLibrary::shared().setAuthorizationStatus(
      platform::photos::AuthorizationStatus::authorized);
  open(0, "user@example.com", [](NewBugViewController& screen) {
    screen.setBugScreenshot(platform::ui::Image::bitmap({300, 600}, 1));
  });
  platform::ui::ScreenDriver driver;
  struct Tool {
    const char* name;
    const std::shared_ptr<platform::ui::Button>& button;
  };
  // The sketch tool comes last because it is already selected when the editor opens. Tapping arrow
  // and blur first takes the selection away from it, so its 1.0 at the end comes from its own tap.
  for (const auto& tool : {Tool{"arrowButton", form->arrowButton()}, Tool{"blurButton", form->blurButton()},
                           Tool{"sketchButton", form->sketchButton()}}) {
    ASSERT_TRUE(driver.tap(platform::ui::ViewQuery::identifier(tool.name)).succeeded()) << tool.name;
    EXPECT_EQ(tool.button->alpha(), 1.0) << tool.name << " is the chosen tool";
  }
  EXPECT_TRUE(driver.find(platform::ui::ViewQuery::identifier("undoButton")));
  // The editor has to go before the second half opens another form, because open() replaces the
  // root and window it is presented over.
  root->dismiss(false);
  drainMain();

  open(1);
  // The button stands in the bar beside its badge.
  const auto tapped = driver.tap(platform::ui::ViewQuery::any("attachButton"));
  ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
  ASSERT_TRUE(pumpUntil([&] { return form->presentedViewController() != nullptr; }));
  const auto navigation =
      std::dynamic_pointer_cast<platform::ui::NavigationController>(form->presentedViewController());
  ASSERT_TRUE(navigation);
  EXPECT_TRUE(std::dynamic_pointer_cast<KAImagePicker>(navigation->topViewController()));
}

TEST_F(NewBugFormTest, WithoutPhotoAccessAnAlertNamesTheAppTwiceAndLeadsToSettings) {
  // Limited access is handled like a refusal: both lead to the alert and not to the picker.
  for (const auto denied :
       {platform::photos::AuthorizationStatus::denied, platform::photos::AuthorizationStatus::limited}) {
    platform::photos::PhotoLibrary::shared().setAuthorizationStatus(denied);
    open(2);
    ASSERT_TRUE(tap("attachButton"));
    // The alert is not up as soon as the tap returns, so the test pumps the queue until it is the
    // topmost screen.
    ASSERT_TRUE(pumpUntil([&] { return alertOnTop() != nullptr; }));
    const auto alert = alertOnTop();
    const std::string app = KASystemInfo::getAppName();
    EXPECT_EQ(alert->title(), bugSquashText("kanalytics.feedback.common.alert.title.add.photos"));
    EXPECT_EQ(alert->message(),
              app + " has no access to your photos. Allow " + app + " to read them in Settings.");
    ASSERT_EQ(alert->actions().size(), 2U);
    ASSERT_TRUE(platform::ui::ScreenDriver().tapAlertAction(
        bugSquashText("kanalytics.feedback.access.photos.alert.settings")));
    drainMain();
    // The list also keeps addresses opened earlier, so the last entry is the one that belongs to
    // this round.
    const auto& opened = platform::ui::Application::shared().openedURLs();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().absoluteString(),
              std::string(platform::ui::Application::kOpenSettingsURLString) + "root=Photos");
    root->dismiss(false);
    drainMain();
  }
}

// Both rows' buttons read "View": each is tapped where it stands, in its row.
TEST_F(NewBugFormTest, TheViewButtonsOfTheBarPushTheLogsAndTheDiagnostics) {
  // Needed before open(), since both rows have to be part of the bar when it is sized at the first
  // appearance.
  const auto logs = giveLogsAndDiagnostics();
  open(1);
  const auto navigation = form->navigationController();
  ASSERT_TRUE(tap(form->logsSubLabel()));
  // A push is recognised by the top of the stack no longer being the form. The navigation
  // controller was fetched beforehand and is the same one for both pushes.
  ASSERT_TRUE(pumpUntil([&] { return navigation->topViewController() != form; }));
  const auto list = std::dynamic_pointer_cast<KASystemLogListViewController>(navigation->topViewController());
  ASSERT_TRUE(list);
  // The viewer works on the folder that was given to the logger, not on a copy made for it.
  EXPECT_EQ(list->logsDirPath(), logs);
  // The bar leaves with the keyboard, and comes back when the message is typed on.
  EXPECT_FALSE(form->accessoryView()->window());
  ASSERT_TRUE(platform::ui::ScreenDriver().goBack().succeeded());
  ASSERT_TRUE(platform::ui::ScreenDriver().typeText(platform::ui::ViewQuery::any("feedbackTextView"), " more"));
  ASSERT_TRUE(tap(form->diagnoSubLabel()));
  ASSERT_TRUE(pumpUntil([&] { return navigation->topViewController() != form; }));
  EXPECT_TRUE(std::dynamic_pointer_cast<KADiagnosticInfoViewController>(navigation->topViewController()));
}

TEST_F(NewBugFormTest, PhotosHandedOverForEditingGetTheAttachmentEditingBar) {
  open(2);
  // The form opened without attachments, so the two records counted below are the ones handed over
  // here.
  form->editImages(records(2));
  EXPECT_EQ(form->arrImage()->size(), 2U);
  EXPECT_EQ(form->navigationItem().title(), bugSquashText("kanalytics.feedback.navbar.title.taptoedit"));
  ASSERT_EQ(form->navigationItem().rightBarButtonItems().size(), 1U);
  EXPECT_EQ(form->navigationItem().rightBarButtonItems()[0]->title(),
            bugSquashText("kanalytics.feedback.navbar.button.title.attach"));
  EXPECT_EQ(form->navigationItem().leftBarButtonItems()[0]->title(),
            bugSquashText("kanalytics.feedback.navbar.button.title.addmore"));
  // The message area is made transparent while the photos are edited; tapping Attach brings the
  // text state back.
  EXPECT_EQ(form->textFieldHolderView()->alpha(), 0);
  // Attach returns to the text state without touching the records.
  ASSERT_TRUE(tap(bugSquashText("kanalytics.feedback.navbar.button.title.attach")));
  EXPECT_TRUE(form->isTextFieldShown());
  // Nothing was drawn on the photos, so leaving the editing bar must not produce an edited
  // picture.
  EXPECT_FALSE(form->arrImage()->front()->editedImage);
}

// Nothing brings the selection bar into view: below the card it is neither shown nor reached.
TEST_F(NewBugFormTest, TheSelectionBarOutOfViewIsNeitherShownNorTapped) {
  open(1, "user@example.com", [](NewBugViewController& screen) { screen.setArrImage(records(3)); });
  // With one record marked, a Delete that did get through would have something to remove, so the
  // unchanged count of 3 at the end means something.
  form->arrImage()->at(0)->pselected = 1;
  const auto delete_ = bugSquashText("kanalytics.feedback.navbar.button.title.delete");
  const auto shown = platform::ui::ScreenDriver().visibleTexts();
  EXPECT_EQ(std::find(shown.begin(), shown.end(), delete_), shown.end());
  // The title is looked up by a real tap as well, since a button could be missing from the visible
  // texts and still react to touch.
  EXPECT_FALSE(platform::ui::ScreenDriver().tap(platform::ui::ViewQuery::title(delete_)).succeeded());
  drainMain();
  EXPECT_EQ(form->arrImage()->size(), 3U);
  EXPECT_FALSE(alertOnTop());
}

// Nothing brings the selection bar into view (above), so its Delete is pressed as its item would.
TEST_F(NewBugFormTest, TheSelectionBarRemovesTheMarkedRecordsAndOffersPhotosWhenNoneAreLeft) {
  open(1, "user@example.com", [](NewBugViewController& screen) { screen.setArrImage(records(3)); });
  // Taken before the deletion, because the middle record moves to the front once its neighbours
  // are gone.
  const auto kept = form->arrImage()->at(1);
  form->arrImage()->at(0)->pselected = 1;
  form->arrImage()->at(2)->pselected = 1;
  form->deleteSelectedImages();
  // The constant of -44 puts the bar below the card, and it is hidden as well, so it goes away
  // together with the records it was acting on.
  EXPECT_EQ(form->bottomBarBottom()->constant(), -44);
  EXPECT_TRUE(form->bottomToolBar()->isHidden());
  drainMain();
  ASSERT_EQ(form->arrImage()->size(), 1U);
  EXPECT_EQ(form->arrImage()->front(), kept);
  // One record is left, so no photos are offered yet; the alert is kept for an empty list.
  EXPECT_FALSE(alertOnTop());
  // Marks the last record, so this second deletion empties the list and the alert with its two
  // actions has to follow.
  kept->pselected = 1;
  form->deleteSelectedImages();
  ASSERT_TRUE(pumpUntil([&] { return alertOnTop() != nullptr; }));
  EXPECT_EQ(alertOnTop()->message(), bugSquashText("kanalytics.feedback.add.photos.alert.description"));
  EXPECT_EQ(alertOnTop()->actions().size(), 2U);
}

}  // namespace
}  // namespace kanalytics
