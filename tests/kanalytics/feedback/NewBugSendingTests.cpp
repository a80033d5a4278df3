/*
 * Drives the feedback form as a user would and checks what reaches a test server, what stays on
 * the phone and what the user is told. A test opens the form with a kind and a sender address,
 * fills the fields, taps Send and pumps the main loop until the closing notification raises a
 * counter; the server's reports are read after that, since the send is not over when the tap
 * returns. Attachments follow their report, spaced on a clock the tests advance. A test that opens
 * several forms dismisses each one and drains the main queue before opening the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "KAnalytics/BugSquashKit/DrawViewControllerDelegate.h"
#include "KAnalytics/BugSquashKit/KABugNetworkManager.h"
#include "KAnalytics/BugSquashKit/KADrawingView.h"
#include "KAnalytics/BugSquashKit/KAPlaceHolderTextView.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KACustomHandler.h"
#include "localkelo/analytics/FeedbackService.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/images/RGBAPixels.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Touch.h"
#include "tests/kanalytics/FeedbackUploadFixture.h"
#include "tests/kanalytics/feedback/FeedbackFormFixture.h"
#include "platform/ui/TableView.h"

namespace kanalytics {
namespace {

using kanalyticstest::FeedbackFormFixture;
using kanalyticstest::FeedbackUploadFixture;
using Method = KACustomHandler::Method;
using platform::ui::Point;

// The host's handler: it takes the send's beginning and end and gives the tag.
class RecordingHandler : public KACustomHandler {
 public:
  // Names exactly the callbacks overridden below, so the two lists have to change together: one
  // overridden but missing here would be reported as not handled.
  bool respondsTo(Method method) const override {
    return method == Method::sendFeedbackBegan || method == Method::sendFeedbackEndWithSuccess ||
           method == Method::sendFeedbackEndWithFailure || method == Method::setFeedbackTag;
  }
  void sendFeedbackBegan() override { ++began; }
  void sendFeedbackEndWithSuccess() override { ++succeeded; }
  void sendFeedbackEndWithFailure() override { ++failed; }
  std::optional<std::string> setFeedbackTag() override { return "beta"; }

  // Atomic, so that a callback on another thread can count while the test reads, without a data
  // race.
  std::atomic<int> began{0};
  std::atomic<int> succeeded{0};
  std::atomic<int> failed{0};
};

// Keeps the argument of each call in order, so comparing the list with {true} checks the value and
// also that the call came once.
class RecordingKitDelegate : public DrawViewControllerDelegate {
 public:
  void didFinishEditing(bool finished) override { heard.push_back(finished); }
  std::vector<bool> heard;
};

class NewBugSendingTest : public FeedbackFormFixture<FeedbackUploadFixture> {
 protected:
  NewBugSendingTest() {
    KACustomHandlerManager::setCustomHandler(handler);
    // The observer captures this, so its token is kept in a member and given up in the destructor.
    closings = platform::NotificationCenter::defaultCenter().addObserver(
        KABugNetworkManager::bClosedScreenNotification, nullptr, [this](const platform::Notification&) {
          ++closed;
          // Sampled inside the notification: looking later could not tell whether the alert came
          // before or after it.
          alertWhenClosed = alertOnTop() != nullptr;
        });
  }
  ~NewBugSendingTest() override {
    // Ends the observation before the members are destroyed; a later notification would write
    // through a dangling this.
    closings.invalidate();
    // The library is shared by the whole process, so one test's photos and permission would
    // otherwise carry over to the next.
    platform::photos::PhotoLibrary::reset();
  }

  // Walks from the root to the last presented controller, for instance root, the form's navigation
  // controller, then an alert. The result is null when the topmost one is not an alert, and also
  // when there is no root or nothing is presented.
  std::shared_ptr<platform::ui::AlertController> alertOnTop() const {
    auto top = root ? root->presentedViewController() : nullptr;
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return std::dynamic_pointer_cast<platform::ui::AlertController>(top);
  }

  std::shared_ptr<platform::ui::BarButtonItem> sendItem() const {
    return rightItem(bugSquashText("kanalytics.feedback.navbar.button.title.send"));
  }
  ::testing::AssertionResult tapSend() { return tap(bugSquashText("kanalytics.feedback.navbar.button.title.send")); }

  // Makes the edit one pixel wider than the original, so that the width the server received tells
  // which was sent: record(50, true) holds 50 and 51.
  static std::shared_ptr<KAImageRecord> record(std::uint32_t width, bool annotated) {
    auto made = std::make_shared<KAImageRecord>();
    made->mainImage = image(width, 10);
    if (annotated) made->editedImage = image(width + 1, 10);
    return made;
  }

  nlohmann::json feedinfoOf(const localkelo::FeedbackService::Report& report) const {
    return nlohmann::json::parse(report.feedinfo).at("feedinfo");
  }

  std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
  std::shared_ptr<RecordingKitDelegate> kit = std::make_shared<RecordingKitDelegate>();
  platform::NotificationToken closings;
  int closed = 0;
  bool alertWhenClosed = false;
};

// Kind 0 passes without a message while kinds 1 and 2 need one, and blanks alone count as none.
// The address is checked unless the sender is anonymous, and it comes first: with kind 2,
// "@example.com" and no message, the address shakes and the message does not. Blanks around an
// address are accepted.
TEST_F(NewBugSendingTest, ValidationFollowsKindSenderAndMessage) {
  struct Case {
    int kind;
    bool anonymous;
    const char* email;
    const char* text;
    bool passes;
    bool emailShakes;
    bool textShakes;
  };
  for (const Case& c :
       {Case{0, true, "", "", true, false, false}, Case{0, false, "user@example.com", "", true, false, false},
        Case{0, false, "user@example", "broken", false, true, false},
        Case{1, true, "", " \n\t", false, false, true}, Case{1, true, "", "hello", true, false, false},
        Case{1, false, " user@example.com\n", "hello", true, false, false},
        Case{2, false, "user@example.com", "", false, false, true},
        Case{2, false, "@example.com", "", false, true, false}}) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.email + " [" + c.text + "]");
    // An empty address opens the form anonymous; otherwise it opens with a valid one, which the
    // next lines replace with the case's own text.
    open(c.kind, c.anonymous ? "" : "user@example.com");
    form->emailTextField()->setText(c.email);
    form->feedbackTextView()->setText(c.text);
    EXPECT_EQ(form->validateFields(), c.passes);
    EXPECT_EQ(form->emailTextField()->layer().animation("shakeEmail") != nullptr, c.emailShakes);
    EXPECT_EQ(form->feedbackTextView()->layer().animation("shakefeedback") != nullptr, c.textShakes);
    root->dismiss(false);
    drainMain();
  }
  // The pointer still holds the last case's form after its dismissal, and that case shook the
  // address, so the animation can be read here. A new last case has to shake it too.
  const auto* shake = form->emailTextField()->layer().animation("shakeEmail");
  ASSERT_TRUE(shake);
  EXPECT_EQ(shake->keyPath, "position.x");
  // Offsets added to the field's own position, because the animation is additive; starting and
  // ending at 0 leaves the field where it was. Each value pairs with the key time of the same
  // index: 10 is reached at 1/6 of 0.4 s, about 0.067 s.
  EXPECT_EQ(shake->values, (std::vector<double>{0, 10, -5, 5, 0}));
  EXPECT_EQ(shake->keyTimes, (std::vector<double>{0, 1.0 / 6, 0.5, 5.0 / 6, 1}));
  EXPECT_EQ(shake->duration, 0.4);
  EXPECT_TRUE(shake->isAdditive);
}

TEST_F(NewBugSendingTest, TheEmailCheckWantsALastLabelOfTwoLettersOrMore) {
  for (const auto& [address, valid] : {std::pair<const char*, bool>{"a@b.co", true},
                                       {"first.last@mail-1.example.org", true},
                                       {"a@b.c", false},
                                       {"a@bco", false},
                                       {"@b.co", false},
                                       {"a@b.c0", false},
                                       {"", false}}) {
    EXPECT_EQ(NewBugViewController::isValidEmail(std::string(address)), valid) << address;
  }
  EXPECT_FALSE(NewBugViewController::isValidEmail(std::nullopt));
}

// Length is the point here: a check that recursed for each character could exhaust the stack. The
// address is refused because "@kelo" has no last label after a dot, and the outcome must be that
// of a short bad address, with no send begun.
TEST_F(NewBugSendingTest, APastedAddressOfAMillionCharactersKeepsTheFormOpenWithTheFieldShaken) {
  const std::string pasted = std::string(1000000, 'a') + "@kelo";
  open(1);
  form->emailTextField()->setText(pasted);
  form->feedbackTextView()->setText("hello");
  ASSERT_TRUE(tapSend());
  EXPECT_TRUE(sendItem()->isEnabled());
  EXPECT_NE(form->emailTextField()->layer().animation("shakeEmail"), nullptr);
  EXPECT_EQ(root->presentedViewController(), form->navigationController());
  EXPECT_EQ(handler->began, 0);
  EXPECT_EQ(closed, 0);
  root->dismiss(false);
  drainMain();
  // A kit address that long is no sender: the form opens anonymous.
  open(1, std::string(1000000, 'a') + "@kelo.test.");
  EXPECT_FALSE(form->anonymousLabel()->isHidden());
  EXPECT_TRUE(form->emailTextField()->isHidden());
  EXPECT_TRUE(feedbackServer().reports().empty());
}

// Three records go in and two are counted and uploaded, because the one without a picture is
// passed over. An edit takes the place of its original, and the message travels with its outer
// blanks, although validation ignores blanks.
TEST_F(NewBugSendingTest, SendHandsTheReportWithEachAttachmentsNewestPictureInListOrder) {
  const auto plain = record(30, false);
  const auto annotated = record(50, true);
  auto pictureless = std::make_shared<KAImageRecord>();  // its photo could not be read
  open(1, "user@example.com", [&](NewBugViewController& screen) {
    screen.setArrImage(std::make_shared<KAImageList>(KAImageList{plain, pictureless, annotated}));
    screen.setActionType(1);
  });
  form->feedbackTextView()->setText("  It broke \n");
  ASSERT_TRUE(tapSend());
  EXPECT_FALSE(form->feedbackTextView()->isFirstResponder());
  EXPECT_EQ(handler->began, 1);
  ASSERT_TRUE(pumpUntil([&] { return closed == 1; }));
  // A copy taken at closing time; the attachments arrive later, so the checks further down ask the
  // server again.
  const auto reports = feedbackServer().reports();
  ASSERT_EQ(reports.size(), 1U);
  const auto& report = reports.front();
  EXPECT_EQ(report.report, "  It broke \n");
  EXPECT_EQ(report.mam, "user@example.com");
  EXPECT_EQ(report.tag, "beta");
  const auto info = feedinfoOf(report);
  EXPECT_EQ(info.at("screenname"), "HomeViewController");
  EXPECT_EQ(info.at("attachmentcount"), 2);
  EXPECT_EQ(info.at("type"), 1);
  EXPECT_EQ(info.at("source"), 1);
  EXPECT_EQ(handler->succeeded, 1);
  // The images go one by one, 5 s apart, in list order: the plain one, then the annotated one's edit.
  ASSERT_TRUE(pumpUntil([&] { return feedbackServer().reports().front().attachments.size() == 1; }));
  advance(std::chrono::seconds(5));
  ASSERT_TRUE(pumpUntil([&] { return feedbackServer().reports().front().attachments.size() == 2; }));
  const auto attachments = feedbackServer().reports().front().attachments;
  EXPECT_EQ(attachments[0].width, 30);
  EXPECT_EQ(attachments[1].width, 51);
}

TEST_F(NewBugSendingTest, PhotosFromThePickerOneMarkedUpReachTheServerInListOrder) {
  auto& library = platform::photos::PhotoLibrary::shared();
  // Granted before the picker opens, so that it can list the photos straight away.
  library.setAuthorizationStatus(platform::photos::AuthorizationStatus::authorized);
  // Light photos of three shapes, so that each upload tells which it is and a stroke shows.
  const std::uint32_t heights[] = {50, 80, 20};
  // The rising dates make photo2 the newest. The picker lists the newest first, so item 0 is
  // photo2, item 1 is photo1 and item 2 is photo0.
  for (std::size_t index = 0; index < 3; ++index) {
    library.addPhoto("photo" + std::to_string(index) + ".png", image(100, heights[index], 220)->data(),
                     100 + static_cast<double>(index), "file:///DCIM/photo" + std::to_string(index) + ".png");
  }
  open(1);
  const auto picker = openPicker();
  ASSERT_TRUE(picker);
  // Ticks photo0, photo2, photo1, which is neither date order nor picker order, so a list sorted
  // by either would fail.
  for (const int item : {2, 0, 1}) {
    ASSERT_TRUE(platform::ui::ScreenDriver().tapItem(platform::ui::IndexPath::forItem(item, 0)).succeeded()) << item;
  }
  ASSERT_TRUE(tap(bugSquashText("kanalytics.feedback.navbar.button.title.done")));
  ASSERT_TRUE(pumpUntil([&] { return !form->presentedViewController(); }));
  const auto list = form->arrImage();
  ASSERT_EQ(list->size(), 3U);

  // The second photo of the list gets a stroke across the middle of the area.
  ASSERT_TRUE(platform::ui::ScreenDriver().tapRow({0, 1}).succeeded());
  const auto layer = std::dynamic_pointer_cast<KADrawingView>(form->drawingOverlayView()->subviews().back());
  ASSERT_TRUE(layer);
  const auto area = layer->bounds();
  Point last{0, area.midY()};
  layer->touchesBegan({platform::ui::Touch(layer, layer->convertToWindow(last), layer->convertToWindow(last),
                                           platform::ui::TouchPhase::began)});
  // Twenty short moves draw one line from the left edge to the right. Each touch carries its
  // present and its previous place in window coordinates, so last has to follow next. No ended
  // touch is sent: Done takes the stroke as it stands.
  for (int step = 1; step <= 20; ++step) {
    const Point next{area.width() * step / 20, area.midY()};
    layer->touchesMoved({platform::ui::Touch(layer, layer->convertToWindow(next), layer->convertToWindow(last),
                                             platform::ui::TouchPhase::moved)});
    last = next;
  }
  ASSERT_TRUE(tap(bugSquashText("kanalytics.feedback.navbar.button.title.done")));
  ASSERT_TRUE(list->at(1)->editedImage);
  EXPECT_FALSE(list->at(0)->editedImage);

  form->feedbackTextView()->setText("Three photos");
  ASSERT_TRUE(tapSend());
  ASSERT_TRUE(pumpUntil([&] { return closed == 1; }));
  // The first upload comes without moving the clock and the next two need five seconds each; one
  // advance per round lets the count rise one at a time.
  for (std::size_t count = 1; count <= 3; ++count) {
    if (count > 1) advance(std::chrono::seconds(5));
    ASSERT_TRUE(pumpUntil([&] { return feedbackServer().reports().front().attachments.size() == count; }));
  }
  ASSERT_TRUE(waitUntilIdle());
  const auto attachments = feedbackServer().reports().front().attachments;
  ASSERT_EQ(attachments.size(), 3U);
  EXPECT_EQ(feedinfoOf(feedbackServer().reports().front()).at("attachmentcount"), 3);
  for (std::size_t index = 0; index < 3; ++index) {
    const auto& record = *list->at(index);
    const auto sent = record.editedImage ? record.editedImage : record.mainImage;
    const auto pixels = platform::images::RGBAPixels::of(*sent);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(attachments[index].width, static_cast<int>(pixels->width)) << index;
    EXPECT_EQ(attachments[index].height, static_cast<int>(pixels->height)) << index;
    // Milliseconds on the test's clock: 0, 5000 and 10000 after the first.
    EXPECT_EQ(attachments[index].receivedAt - attachments[0].receivedAt, static_cast<std::int64_t>(index) * 5000);
  }
  // The picker redraws each photo a thousand wide: the list holds them in the order they were ticked.
  // (newest first: the oldest photo, then the newest, then the middle one).
  EXPECT_EQ(list->at(0)->mainImage->size().height, 500);
  EXPECT_EQ(list->at(1)->mainImage->size().height, 200);
  EXPECT_EQ(list->at(2)->mainImage->size().height, 800);
  // The marked-up photo went with its stroke: a dark line through its middle.
  const auto marked = platform::images::RGBAPixels::decode(platform::dataFromString(attachments[1].jpeg));
  ASSERT_TRUE(marked);
  // Starts at the lightest value and takes the lowest first channel over seven rows around the
  // middle, 97 to 103 for a height of 200, so the line may lie slightly off centre. The rows are
  // unsigned: a picture less than six high would wrap below zero.
  std::uint8_t darkest = 255;
  for (std::uint32_t y = marked->height / 2 - 3; y <= marked->height / 2 + 3; ++y)
    darkest = std::min(darkest, marked->pixel(marked->width / 2, y)[0]);
  EXPECT_LT(darkest, 120);
  const auto plain = platform::images::RGBAPixels::decode(platform::dataFromString(attachments[0].jpeg));
  ASSERT_TRUE(plain);
  // The photos were made with 220. JPEG does not keep values exactly, hence limits, above 200 for
  // the bare photo and below 120 for the stroke, instead of equality.
  EXPECT_GT(plain->pixel(plain->width / 2, plain->height / 2)[0], 200);
}

TEST_F(NewBugSendingTest, AnAnonymousReportCarriesNoAddressAndABugReportWithoutScreenshotNoImage) {
  open(0, "");
  form->emailTextField()->setText("someone@example.com");  // still shown, not sent
  ASSERT_TRUE(form->isAnonymouse());
  // No screenshot: Done has nothing to flatten.
  ASSERT_TRUE(tap(bugSquashText("kanalytics.feedback.navbar.button.title.done")));
  // With no screenshot to flatten, Done leaves nothing to upload, and the list to send is empty
  // rather than holding a null.
  ASSERT_FALSE(form->bugToUpload());
  EXPECT_TRUE(form->imagesToSend().empty());
  ASSERT_TRUE(tapSend());
  ASSERT_TRUE(pumpUntil([&] { return closed == 1; }));
  const auto reports = feedbackServer().reports();
  ASSERT_EQ(reports.size(), 1U);
  // Both address fields are unset, not empty, although the text field held an address when Send
  // was tapped.
  EXPECT_FALSE(reports.front().mam);
  EXPECT_FALSE(reports.front().guestmam);
  EXPECT_EQ(feedinfoOf(reports.front()).at("attachmentcount"), 0);
  EXPECT_EQ(feedinfoOf(reports.front()).at("type"), 0);
}

// After a failure the user can try again: the text is kept, Send is on, and neither the closing
// notification nor an alert appears.
TEST_F(NewBugSendingTest, AFailedSendKeepsTheFormOpenAndSendAvailableAgain) {
  feedbackServer().setFeedbackAnswer(localkelo::FeedbackService::Answer::failWithServerError);
  open(2);
  form->feedbackTextView()->setText("Help");
  const auto send = sendItem();
  ASSERT_TRUE(tapSend());
  // A failed send does not close the form, so the wait is for Send to come back on, not for the
  // closing counter. The item is fetched before the tap, to follow that same button.
  ASSERT_TRUE(pumpUntil([&] { return send->isEnabled(); }));
  EXPECT_EQ(handler->failed, 1);
  EXPECT_EQ(handler->succeeded, 0);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(form->feedbackTextView()->text(), "Help");
  EXPECT_TRUE(root->presentedViewController());
  EXPECT_FALSE(alertOnTop());
}

TEST_F(NewBugSendingTest, AFailedValidationSendsNothing) {
  open(1, "");
  form->feedbackTextView()->setText("   ");
  const auto send = sendItem();
  ASSERT_TRUE(tapSend());
  EXPECT_TRUE(send->isEnabled());
  EXPECT_EQ(handler->began, 0);
  // Lets work queued by the tap run first; otherwise an empty list might merely mean that the send
  // had not got that far.
  drainMain();
  EXPECT_TRUE(feedbackServer().reports().empty());
}

TEST_F(NewBugSendingTest, ClosingTellsTheKitAndOnlyASentReportGetsTheSuccessAlert) {
  for (const bool sending : {false, true}) {
    SCOPED_TRACE(sending);
    // Left at 1 from the first round, the counter would end the second round's wait at once.
    closed = 0;
    kit->heard.clear();
    open(1, "user@example.com", [this](NewBugViewController& screen) { screen.setDelegate(kit); });
    form->feedbackTextView()->setText("Nice app");
    ASSERT_TRUE(tap(bugSquashText(sending ? "kanalytics.feedback.navbar.button.title.send"
                                          : "kanalytics.feedback.common.button.title.close")));
    ASSERT_TRUE(pumpUntil([&] { return closed == 1; }));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(alertWhenClosed);  // the alert follows the closing notification
    // Closing without sending also gives the delegate true, so the value does not tell a sent
    // report from an abandoned one; the alert does.
    EXPECT_EQ(kit->heard, std::vector<bool>{true});
    const auto alert = alertOnTop();
    EXPECT_EQ(alert != nullptr, sending);
    if (alert) {
      EXPECT_EQ(alert->message(), bugSquashText("kanalytics.feedback.success.alert.description"));
      ASSERT_EQ(alert->actions().size(), 1U);
      root->dismiss(false);
      drainMain();
    }
  }
}

// A report with a picture and the app's log, whose files the server takes, fails for now or refuses
// for good: the thanks say each file it did not take, whether it waits for the next start or was
// given up, and the phone keeps exactly the files that wait.
TEST_F(NewBugSendingTest, TheThanksSayEachFileTheServerDidNotTake) {
  struct Case {
    const char* name;
    int status;  // every file's upload answered with it; 0 when the server takes them
    std::string said;
    bool kept;
  };
  // The row that installs no handler comes first, because nothing here removes one: placed after
  // another row, it would still get that row's answer.
  const Case cases[] = {
      {"taken", 0, "Thank you, your feedback was sent.", false},
      {"failed for now", 500,
       "Thank you, your report was sent. Not sent yet, and sent again the next time you open the app: 1 picture, 1 log.",
       true},
      {"refused for good", 400, "Thank you, your report was sent. Not sent, and not tried again: 1 picture, 1 log.",
       false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    closed = 0;
    if (row.status != 0) {
      // Replaces the answer for file uploads alone, so the report itself is still taken. The
      // status is captured by value, as the handler can outlive the loop.
      kelo.analytics().handle("POST", "/api/kanalytic/v3/attachment", [status = row.status](const localkelo::RecordedRequest&) {
        localkelo::Response response;
        response.status = status;
        // Both failing rows get the same body, so the status alone decides: 500 keeps the files
        // for the next start, 400 gives them up.
        response.body = R"({"status": 4000, "message": "unknown \"feedid\""})";
        return response;
      });
    }
    giveLogsAndDiagnostics();
    open(1, "user@example.com", [&](NewBugViewController& screen) {
      screen.setArrImage(std::make_shared<KAImageList>(KAImageList{record(30, false)}));
    });
    form->feedbackTextView()->setText("With a picture");
    ASSERT_TRUE(tapSend());
    // Waits for the alert instead of the closing counter, as the alert comes after that
    // notification and its text depends on how the uploads ended.
    ASSERT_TRUE(pumpUntil([&] { return alertOnTop() != nullptr; }));
    EXPECT_EQ(alertOnTop()->message(), row.said);
    // The folder is named after the report's id. The last report is this row's, since the loop
    // adds one report per row.
    const auto folder =
        KABugNetworkManager::feedbackFolder(std::to_string(feedbackServer().reports().back().id));
    EXPECT_EQ(std::filesystem::exists(folder / "Logfiles" / "app.log"), row.kept);
    std::size_t pictures = 0;
    // The folder may be gone when nothing is kept. With an error code the iterator then equals the
    // end and the loop is skipped, where the other overload would throw.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const auto name = entry.path().filename();
      if (name != "Logfiles" && name != "feedbackInfo.plist") ++pictures;
    }
    EXPECT_EQ(pictures, row.kept ? 1u : 0u);
    root->dismiss(false);
    drainMain();
  }
}

// The message typed, the sender chosen from the menu: Anonymous hides the address and sends none.
TEST_F(NewBugSendingTest, TheSenderMenusAnonymousChoiceSendsNoAddress) {
  open(1);
  // The button is found by the name of its image, which follows the interface style: with no theme
  // entry, the light style shows this one.
  ASSERT_TRUE(tap("drop_down_light"));
  ASSERT_TRUE(platform::ui::ScreenDriver().tapAlertAction(bugSquashText("kanalytics.feedback.label.title.anonymous")));
  EXPECT_TRUE(form->emailTextField()->isHidden());
  ASSERT_TRUE(platform::ui::ScreenDriver().typeText(platform::ui::ViewQuery::any("feedbackTextView"), "No name"));
  ASSERT_TRUE(tapSend());
  ASSERT_TRUE(pumpUntil([&] { return closed == 1; }));
  const auto reports = feedbackServer().reports();
  ASSERT_EQ(reports.size(), 1U);
  EXPECT_EQ(reports.front().report, "No name");
  EXPECT_FALSE(reports.front().mam);
  EXPECT_FALSE(reports.front().guestmam);
}

// The keyboard bar's switches, tapped while the message is typed, keep the logs and the
// diagnostics on the phone; left on, both go with the report.
TEST_F(NewBugSendingTest, TheKeyboardBarsSwitchesDecideWhetherLogsAndDiagnosticsGo) {
  for (const bool switchedOff : {false, true}) {
    SCOPED_TRACE(switchedOff);
    closed = 0;
    giveLogsAndDiagnostics();
    open(1);
    // Typing brings up the keyboard and with it the bar that holds the switches, so it has to come
    // before the taps.
    ASSERT_TRUE(platform::ui::ScreenDriver().typeText(platform::ui::ViewQuery::any("feedbackTextView"), "Logs?"));
    if (switchedOff) {
      ASSERT_TRUE(tap("attachLogSwitch"));
      ASSERT_TRUE(tap("attachDiagnoSwitch"));
    }
    ASSERT_TRUE(tapSend());
    ASSERT_TRUE(pumpUntil([&] { return closed == 1; }));
    // Logs can arrive after the form has closed, so the round that expects them waits for them.
    // The other round has no event to wait for and relies on the idle wait below, after which
    // missing logs mean that none were sent.
    if (!switchedOff) {
      ASSERT_TRUE(pumpUntil([&] { return !feedbackServer().reports().back().logs.empty(); }));
    }
    ASSERT_TRUE(waitUntilIdle());
    const auto report = feedbackServer().reports().back();
    EXPECT_EQ(report.logs.empty(), switchedOff);
    EXPECT_EQ(!report.dyninfo, switchedOff);
    root->dismiss(false);
    drainMain();
  }
}

// A photo attached from the picker and taken out again by its row's remove button is not sent.
TEST_F(NewBugSendingTest, APhotoRemovedByItsRowsButtonStaysOffTheReport) {
  auto& library = platform::photos::PhotoLibrary::shared();
  library.setAuthorizationStatus(platform::photos::AuthorizationStatus::authorized);
  library.addPhoto("kept.png", image(100, 50, 220)->data(), 100, "file:///DCIM/kept.png");
  open(1);
  ASSERT_TRUE(openPicker());
  ASSERT_TRUE(platform::ui::ScreenDriver().tapItem(platform::ui::IndexPath::forItem(0, 0)).succeeded());
  ASSERT_TRUE(tap(bugSquashText("kanalytics.feedback.navbar.button.title.done")));
  ASSERT_TRUE(pumpUntil([&] { return !form->presentedViewController(); }));
  EXPECT_EQ(form->attachmentsLabel()->text(), "Attachments (1)");
  // Looks for the button inside the row of kept.png, so another control titled x elsewhere on the
  // screen is not hit by mistake.
  const auto removed = platform::ui::ScreenDriver().tapInRow(platform::ui::ViewQuery::title("x"), "kept.png");
  ASSERT_TRUE(removed.succeeded()) << removed.failureReason();
  EXPECT_EQ(form->attachmentsLabel()->text(), "Attachments (0)");
  EXPECT_EQ(form->attachmentsTable()->numberOfRows(0), 0);
  ASSERT_TRUE(platform::ui::ScreenDriver().typeText(platform::ui::ViewQuery::any("feedbackTextView"), "No photo"));
  ASSERT_TRUE(tapSend());
  ASSERT_TRUE(pumpUntil([&] { return closed == 1; }));
  ASSERT_TRUE(waitUntilIdle());
  const auto reports = feedbackServer().reports();
  ASSERT_EQ(reports.size(), 1U);
  // The removal must show both in the announced count and in the uploads; after the idle wait a
  // late upload would be there too.
  EXPECT_EQ(feedinfoOf(reports.front()).at("attachmentcount"), 0);
  EXPECT_TRUE(reports.front().attachments.empty());
}

// After Edit in the picker the form shows the photos to edit; a tap on one opens it in the editor,
// and Done brings it back marked as edited into the list.
TEST_F(NewBugSendingTest, PhotosHandedOverForEditingAreTilesThatOpenTheEditor) {
  auto& library = platform::photos::PhotoLibrary::shared();
  library.setAuthorizationStatus(platform::photos::AuthorizationStatus::authorized);
  // The earlier date puts first.png second in the picker. Ticking items 0 and 1 in turn therefore
  // leaves it at index 1 of the form's list, where it is read below.
  library.addPhoto("first.png", image(100, 50, 220)->data(), 100, "file:///DCIM/first.png");
  library.addPhoto("second.png", image(60, 80, 120)->data(), 101, "file:///DCIM/second.png");
  open(2);
  ASSERT_TRUE(openPicker());
  for (const int item : {0, 1}) {
    ASSERT_TRUE(platform::ui::ScreenDriver().tapItem(platform::ui::IndexPath::forItem(item, 0)).succeeded());
  }
  ASSERT_TRUE(tap(bugSquashText("kanalytics.feedback.navbar.button.title.editphotos")));
  ASSERT_TRUE(pumpUntil([&] { return !form->presentedViewController(); }));
  EXPECT_EQ(form->navigationItem().title(), bugSquashText("kanalytics.feedback.navbar.title.taptoedit"));
  const auto shown = platform::ui::ScreenRenderer::renderKeyWindow();
  for (const auto* tile : {"Button \"first.png\"", "Button \"second.png\""})
    EXPECT_NE(shown.find(tile), std::string::npos) << tile << "\n" << shown;
  ASSERT_TRUE(tap("first.png"));
  // The editor, on that photo.
  EXPECT_EQ(form->navigationItem().title(), bugSquashText("kanalytics.feedback.navbar.title.editor"));
  EXPECT_FALSE(form->buttonsHolder()->isHidden());
  // Refers to the record in the form's own list. It is checked again after Done, which must put
  // the edit into this same record, here even though nothing was drawn, and leave the list at two.
  const auto& first = *form->arrImage()->at(1);
  ASSERT_EQ(first.filename, "first.png");
  EXPECT_EQ(form->screenShotImageView()->image(), first.mainImage);
  EXPECT_FALSE(platform::ui::ScreenDriver().find(platform::ui::ViewQuery::title("second.png")));
  ASSERT_TRUE(tap(bugSquashText("kanalytics.feedback.navbar.button.title.done")));
  EXPECT_TRUE(first.editedImage);
  EXPECT_EQ(form->attachmentsTable()->numberOfRows(0), 2);
  EXPECT_EQ(form->attachmentsBadge()->text(), "2");
}

}  // namespace
}  // namespace kanalytics
