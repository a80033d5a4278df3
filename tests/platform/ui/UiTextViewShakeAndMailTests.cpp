/*
 * Checks how a text view sizes its content, places its caret and reports edits, how windows hand
 * motions to a hook, and how a mail composer reports its result. Recording delegates store what
 * they are told, and the tests compare those lists afterwards. The motion hook and the permission
 * to send mail are static state, so the tests that set them also clear them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

using namespace platform::ui;

class RecordingTextViewDelegate : public TextViewDelegate {
 public:
  // Stores a copy of the text as it is during the call, which shows that the view has already
  // changed when it tells its delegate.
  void textViewDidChange(TextView& view) override { changes.push_back(view.text()); }
  void didEndDragging(ScrollView&, bool willDecelerate) override { drags.push_back(willDecelerate); }
  std::vector<std::string> changes;
  std::vector<bool> drags;
};

class UiTextViewTest : public uitest::UiFixture {};

TEST_F(UiTextViewTest, ContentSizeFollowsTheTextInItsWidth) {
  // 17-point text: 8.5 points a character, lines 20.4 high, 8 points above and below.
  TextView view(Rect{{0, 0}, {85, 100}});
  // One line and the two insets make 20.4 + 16 = 36.4, rounded up to 37.
  EXPECT_EQ(view.contentSize().height, 37);  // the caret's one line
  view.setText("abcde");
  EXPECT_EQ(view.contentSize().height, 37);
  // Ten characters of 8.5 fit in 85 points. "abcde fghij" has 11, so the three words take a line
  // each: 61.2 + 16 = 77.2, rounded up to 78.
  view.setText("abcde fghij klmno");
  EXPECT_EQ(view.contentSize().height, 78);  // three lines of 20.4, rounded up with the insets
  view.setFont(Font::systemFont(10));
  EXPECT_LT(view.contentSize().height, 78);
  view.setTextContainerInset({0, 0, 0, 0});
  EXPECT_EQ(view.contentSize().height, 12);  // one line of 12: 17 characters of 5 fill the 85 points
}

TEST_F(UiTextViewTest, InsertingTextMovesTheCaretAndTellsTheDelegateAndEveryone) {
  TextView view(Rect{{0, 0}, {200, 100}});
  auto delegate = std::make_shared<RecordingTextViewDelegate>();
  view.setTextViewDelegate(delegate);
  int notified = 0;
  const auto token = platform::NotificationCenter::defaultCenter().addObserver(
      TextView::kTextDidChangeNotification, nullptr, [&](const platform::Notification&) { ++notified; });
  // Text set from code is silent: neither the delegate nor the observer hears of it, though the
  // caret still moves to the end, at 5.
  view.setText("hello");
  EXPECT_TRUE(delegate->changes.empty());
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(view.selectedRange(), (TextRange{5, 0}));
  // The range covers the "h", so the insertion replaces it and leaves the caret behind the new
  // letter, at 1.
  view.setSelectedRange({0, 1});
  view.insertText("J");
  EXPECT_EQ(view.text(), "Jello");
  EXPECT_EQ(view.selectedRange(), (TextRange{1, 0}));
  EXPECT_EQ(delegate->changes, std::vector<std::string>{"Jello"});
  EXPECT_EQ(notified, 1);
  // A range past the end is pulled back to the end of the five characters instead of being kept or
  // refused.
  view.setSelectedRange({99, 99});
  EXPECT_EQ(view.selectedRange(), (TextRange{5, 0}));
  view.endDragging(true);
  EXPECT_EQ(delegate->drags, std::vector<bool>{true});
}

TEST_F(UiTextViewTest, TheCaretStandsOnItsLineAndScrollsIntoView) {
  TextView view(Rect{{0, 0}, {200, 30}});
  view.setText("ab\ncd\nef");
  // Line breaks count as characters: "ab" and its break take 0 to 2, "cd" and its break 3 to 5,
  // and "e" is 6. Position 7 is therefore one character into the third line.
  const auto caret = view.caretRect(7);  // after "e"
  EXPECT_EQ(caret.origin.x, 8.5);
  EXPECT_NEAR(caret.origin.y, 8 + 2 * 20.4, 1e-9);
  EXPECT_EQ(caret.size.width, TextView::kCaretWidth);
  // The third line starts at 48.8, below the 30 points the view shows, so the content has to
  // scroll.
  view.scrollRangeToVisible({7, 0});
  EXPECT_GT(view.contentOffset().y, 0);
  view.scrollRangeToVisible({0, 0});
  EXPECT_EQ(view.contentOffset().y, 8);  // back up to the first line, which now stands at the top
  view.flashScrollIndicators();
  EXPECT_EQ(view.scrollIndicatorFlashes(), 1);
}

TEST_F(UiTextViewTest, AWindowPassesItsMotionsToTheHook) {
  std::vector<std::pair<EventType, EventSubtype>> heard;
  // The hook holds a reference to a local list, so it must be cleared before the test returns, or
  // a later motion would write to a list that is gone.
  Window::setMotionHook([&](Window&, const Event& event) { heard.emplace_back(event.type, event.subtype); });
  Window window;
  window.motionEnded({EventType::motion, EventSubtype::motionShake});
  // The hook is not limited to motion events: a remote control event passed to motionEnded reaches
  // it as well.
  window.motionEnded({EventType::remoteControl, EventSubtype::none});
  Window::setMotionHook({});
  // With the hook cleared this shake goes unrecorded, so the count below stays at two.
  window.motionEnded({EventType::motion, EventSubtype::motionShake});
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], std::make_pair(EventType::motion, EventSubtype::motionShake));
  EXPECT_EQ(heard[1].first, EventType::remoteControl);
}

class RecordingMailDelegate : public MailComposeViewControllerDelegate {
 public:
  void mailComposeControllerDidFinish(MailComposeViewController& controller, MailComposeResult result,
                                      const std::optional<platform::Error>&) override {
    results.push_back(result);
    // Dismissing from inside the callback is what lets the test wait for the root to present
    // nothing.
    controller.dismiss(false);
  }
  std::vector<MailComposeResult> results;
};

TEST_F(UiTextViewTest, TheMailComposerKeepsWhatItWasGivenAndTellsTheUsersChoice) {
  EXPECT_FALSE(MailComposeViewController::canSendMail());
  MailComposeViewController::setCanSendMail(true);
  EXPECT_TRUE(MailComposeViewController::canSendMail());
  auto root = std::make_shared<ViewController>();
  const auto window = showInKeyWindow(root);
  auto composer = std::make_shared<MailComposeViewController>();
  auto delegate = std::make_shared<RecordingMailDelegate>();
  composer->setMailComposeDelegate(delegate);
  composer->setToRecipients({"support@kelo.test"});
  composer->setSubject("Feedback");
  composer->setMessageBody("Body", false);
  composer->addAttachmentData({0xFF, 0xD8}, "image/jpeg", "1700000000000");
  root->present(composer, false);
  // Stops the test here if the list is empty, since the next line reads its first element.
  ASSERT_EQ(composer->attachments().size(), 1u);
  EXPECT_EQ(composer->attachments()[0].fileName, "1700000000000");
  EXPECT_EQ(composer->toRecipients(), std::vector<std::string>{"support@kelo.test"});
  composer->finish(MailComposeResult::sent);
  EXPECT_EQ(delegate->results, std::vector<MailComposeResult>{MailComposeResult::sent});
  // The dismissal need not be complete when finish returns, so the test pumps until the root has
  // let go of the composer.
  ASSERT_TRUE(pumpUntil([&] { return !root->presentedViewController(); }));
  // The reset also withdraws the permission to send, which returns to its initial false for later
  // tests.
  Application::shared().reset();
  EXPECT_FALSE(MailComposeViewController::canSendMail());
}

}  // namespace
