/*
 * Exercises the shake-to-report kit from the shake itself to the form or mail that comes out of
 * it. The fixture puts a plain root controller in a key window and launches the application; tests
 * then send a shake, read the action sheet presented on the root, and tap an entry by title. Which
 * way a report goes depends on the user's email address, the support address and whether the
 * device can send mail. The switch is kept in user defaults and survives a simulated restart,
 * while the kit itself is a shared listener, so tests set the addresses they rely on. The tests
 * without a fixture cover the static text rules for links, folder names and addresses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "KAnalytics/BugSquashKit/KAPresenter.h"
#include "KAnalytics/BugSquashKit/KBugSquashKit.h"
#include "KAnalytics/BugSquashKit/NewBugViewController.h"
#include "KAnalytics/BugSquashKit/UIWindowShakeListener.h"
#include "KAnalytics/Logger/KALog.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAnalytics.h"
#include "KAnalytics/iOS/Alerts/KACustomNavigationController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/FontManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/kanalytics/SdkScreenFixture.h"

namespace {

using kanalytics::KBugSquashKit;
using platform::ui::AlertController;

class KBugSquashKitTest : public kanalyticstest::SdkScreenFixture {
 protected:
  // The window and root are member initialisers, so both exist before this body runs. The drain
  // lets work queued by the launch finish before a test starts monitoring.
  KBugSquashKitTest() {
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    platform::ui::Application::shared().launch(nlohmann::json::object());
    drainMain();
  }
  ~KBugSquashKitTest() override {
    window.reset();
    platform::ui::Application::shared().reset();
  }

  static KBugSquashKit& kit() { return KBugSquashKit::listener(); }
  static platform::UserDefaults defaults() { return platform::UserDefaults(kanalytics::KAFileManager::kDefaultsSuite); }

  // A shake as the device reports it; the sheet it brought up, if any.
  std::shared_ptr<AlertController> shake() {
    window->motionEnded({platform::ui::EventType::motion, platform::ui::EventSubtype::motionShake});
    drainMain();
    // Null means either that nothing was presented or that something other than an alert was, so a
    // test can assert both the presence and the absence of a sheet with it.
    return std::dynamic_pointer_cast<AlertController>(root->presentedViewController());
  }
  std::vector<std::string> titlesOf(const std::shared_ptr<AlertController>& sheet) {
    std::vector<std::string> titles;
    // An action without a title becomes an empty string instead of being dropped, so the list
    // keeps the sheet's length and order.
    for (const auto& action : sheet->actions()) titles.push_back(action->title().value_or(""));
    return titles;
  }
  void tap(const std::string& title) {
    ASSERT_TRUE(platform::ui::ScreenDriver().tapAlertAction(title));
    drainMain();
  }

  std::shared_ptr<platform::ui::Window> window = std::make_shared<platform::ui::Window>();
  std::shared_ptr<platform::ui::ViewController> root = std::make_shared<platform::ui::ViewController>();
};

// Compared as whole lists, so the order of the entries matters as well as their presence.
const std::vector<std::string> kFourActions = {"Cancel", "Feedback", "Report a bug", "Help me"};
const std::vector<std::string> kFiveActions = {"Cancel", "Feedback", "Report a bug", "Help me",
                                               "Don't ask when I shake"};

TEST_F(KBugSquashKitTest, AFreshInstallSwitchesOnAndAStoredOffStaysOff) {
  kit().startMonitoringWithShake(true, false);
  EXPECT_TRUE(kit().isSwitchedOn());
  EXPECT_TRUE(kit().isScreenShotSwitchedOn());
  EXPECT_TRUE(kit().isMonitoringShake());
  // The marker is stored as the text NO, not as a boolean. It tells later starts that the install
  // is no longer fresh, so they keep the stored switch.
  EXPECT_EQ(*defaults().object(KBugSquashKit::kFirstTimeKey)->stringValue(), "NO");
  EXPECT_TRUE(defaults().boolForKey(KBugSquashKit::kSwitchedOnKey));

  kit().enableMonitoringShake(false);
  // Stands for a new process over the same user defaults: the kit starts again, but what was
  // stored remains. The next start asks for shake detection and still has to respect the stored
  // off.
  kanalyticstest::SdkProcessState::restart();
  kit().startMonitoringWithShake(true, false);
  EXPECT_FALSE(kit().isSwitchedOn());
  EXPECT_FALSE(kit().isMonitoringShake());
  EXPECT_FALSE(shake());

  // Detection off by configuration: the switch reads on, but nothing listens.
  kit().enableMonitoringShake(true);
  kanalyticstest::SdkProcessState::restart();
  kit().startMonitoringWithShake(false, false);
  EXPECT_TRUE(kit().isSwitchedOn());
  EXPECT_FALSE(kit().isMonitoringShake());
}

TEST_F(KBugSquashKitTest, TheSheetOffersToStopAfterTheLimitOfCancels) {
  struct Case {
    std::int64_t limit;
    std::vector<std::vector<std::string>> sheets;  // after each cancel
  };
  const Case cases[] = {
      {1, {kFourActions, kFiveActions, kFiveActions}},
      {0, {kFourActions, kFourActions, kFourActions}},
      {-1, {kFiveActions, kFiveActions}},
      {2, {kFourActions, kFourActions, kFiveActions}},
  };
  for (const auto& row : cases) {
    // Restarting for each row keeps the cancels counted in the previous row from bringing the
    // fifth entry forward.
    kanalyticstest::SdkProcessState::restart();
    kanalytics::KAnalytics::startMonitoringWithShake(true, false, row.limit);
    for (const auto& expected : row.sheets) {
      const auto sheet = shake();
      ASSERT_TRUE(sheet) << row.limit;
      EXPECT_EQ(titlesOf(sheet), expected) << row.limit;
      EXPECT_EQ(sheet->message(), "What would you like to do?");
      // Cancelling both closes the sheet, so the next shake can present a new one, and adds to the
      // count that the following sheet depends on.
      tap("Cancel");
    }
  }
  // A limit above 3 leaves the kit's own.
  kanalyticstest::SdkProcessState::restart();
  kanalytics::KAnalytics::startMonitoringWithShake(true, false, 5);
  EXPECT_EQ(kit().maxToleranceLimit(), 1);
}

TEST_F(KBugSquashKitTest, ChoosingAnEntryResetsTheCountAndDontAskSwitchesOff) {
  kit().startMonitoringWithShake(true, false);
  ASSERT_TRUE(shake());
  tap("Cancel");
  EXPECT_EQ(kit().shakeCount(), 1);
  ASSERT_TRUE(shake());
  // With an email address set, the entry leads to the form and not to mail. The sheet is already
  // up at this point; the address is needed by the time the entry is tapped.
  kit().setEmailAddress("asha@kelo.test");
  tap("Help me");
  EXPECT_EQ(kit().shakeCount(), 0);
  EXPECT_FALSE(kit().isMonitoringShake());
  root->dismiss(false);
  drainMain();
  // The test closed the form itself, so it also makes the call that reports the end of editing.
  // Monitoring, which stopped when the form opened, is on again after it.
  kit().didFinishEditing(true);
  EXPECT_TRUE(kit().isMonitoringShake());
  ASSERT_TRUE(shake());
  tap("Cancel");
  const auto sheet = shake();
  // The count went back to 0 with the chosen entry, so one new cancel reaches the limit of 1 and
  // the fifth entry appears.
  ASSERT_EQ(titlesOf(sheet), kFiveActions);
  tap("Don't ask when I shake");
  EXPECT_FALSE(kit().isSwitchedOn());
  EXPECT_FALSE(defaults().boolForKey(KBugSquashKit::kSwitchedOnKey));
  EXPECT_FALSE(shake());
}

TEST_F(KBugSquashKitTest, MonitoringStartedOftenStillGivesOneSheetPerShake) {
  kit().startMonitoringWithShake(true, false);
  kit().startMonitoring();
  kit().startMonitoringShake();
  // Posting returns 1 after three different starts, so they share a single registration. A second
  // one would answer the same shake twice.
  EXPECT_EQ(platform::NotificationCenter::defaultCenter().post(kanalytics::UIWindowShakeListener::kShakeEventNotification), 1u);
}

TEST_F(KBugSquashKitTest, ASignedInUserGetsTheFormWithTheScreenshotAndTheScreenCapturedAtTheShake) {
  kit().startMonitoringWithShake(true, false);
  kit().setEmailAddress("asha@kelo.test");
  kit().setToAddress("support@kelo.test");
  // Mail would be possible here, with a support address and an application for the link, so
  // getting the form shows that being signed in takes priority.
  platform::ui::Application::shared().installURLScheme("mailto");
  ASSERT_TRUE(shake());
  tap("Report a bug");
  const auto wrapper = std::dynamic_pointer_cast<kanalytics::KACustomNavigationController>(root->presentedViewController());
  ASSERT_TRUE(wrapper);
  EXPECT_EQ(wrapper->modalPresentationStyle(), platform::ui::ModalPresentationStyle::overFullScreen);
  const auto form = std::dynamic_pointer_cast<kanalytics::NewBugViewController>(wrapper->viewControllers().front());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->feedbackType(), 0);
  EXPECT_EQ(form->actionType(), 0);
  EXPECT_FALSE(form->showsFullScreen());
  ASSERT_TRUE(form->bugScreenshot());
  EXPECT_EQ(form->bugScreenshot()->size(), window->bounds().size);
  // The root is a plain ViewController, and its class name is what the form receives as the screen
  // the user was on.
  EXPECT_EQ(form->topViewControllername(), "ViewController");
  EXPECT_FALSE(kit().isMonitoringShake());
  // The screen captured at the shake stays until the next one.
  root->dismiss(false);
  drainMain();
  // Called directly, without a shake, so the form gets no screenshot and shows full screen, unlike
  // the one reached through the sheet.
  kit().showFeedback(1);
  drainMain();
  const auto second = std::dynamic_pointer_cast<kanalytics::KACustomNavigationController>(root->presentedViewController());
  ASSERT_TRUE(second);
  const auto feedback = std::dynamic_pointer_cast<kanalytics::NewBugViewController>(second->viewControllers().front());
  EXPECT_EQ(feedback->feedbackType(), 1);
  EXPECT_TRUE(feedback->showsFullScreen());
  EXPECT_FALSE(feedback->bugScreenshot());
  EXPECT_EQ(feedback->topViewControllername(), "ViewController");
}

TEST_F(KBugSquashKitTest, TheFormRegistersTheKitsIconFontOnce) {
  const auto font = kanalytics::KABundle::getBugSquashBundle()->pathForResource("Screenshot-app", "ttf");
  ASSERT_TRUE(font);
  auto& fonts = platform::ui::FontManager::shared();
  // Zero before the first form shows that registration waits until a form is needed, and gives the
  // later count of 1 its meaning.
  EXPECT_EQ(std::ranges::count(fonts.registeredFontFiles(), *font), 0);
  kit().setEmailAddress("asha@kelo.test");
  for (int form = 0; form < 2; ++form) {
    kit().showFeedback(1);
    drainMain();
    ASSERT_TRUE(root->presentedViewController());
    // The form has to be closed before the next round, so that the second one is really presented
    // and gets its chance to register the font again.
    root->dismiss(false);
    drainMain();
  }
  EXPECT_EQ(std::ranges::count(fonts.registeredFontFiles(), *font), 1);
  EXPECT_TRUE(platform::ui::Font::named("Screenshot-app", 25));
}

TEST_F(KBugSquashKitTest, TheKitSetsTheLoggersSwitches) {
  kit().setShouldLog(true);
  kit().setshouldDetailLog(true);
  EXPECT_TRUE(kanalytics::KALog::getInstance().shouldLog());
  EXPECT_TRUE(kanalytics::KALog::getInstance().shouldDetailLog());
  // Switching both off again proves that the setters pass on false too, and leaves the shared
  // logger quiet for later tests.
  kit().setShouldLog(false);
  kit().setshouldDetailLog(false);
  EXPECT_FALSE(kanalytics::KALog::getInstance().shouldLog());
  EXPECT_FALSE(kanalytics::KALog::getInstance().shouldDetailLog());
}

TEST_F(KBugSquashKitTest, AnAnonymousUserWithASupportAddressGetsTheComposerOrTheMailLink) {
  kit().startMonitoringWithShake(true, false);
  // An empty address counts as nobody signed in. Together with a support address that selects
  // mail, and the device's ability to send it then decides between the composer and the link.
  kit().setEmailAddress("");
  kit().setToAddress("support@kelo.test");
  platform::ui::Application::shared().installURLScheme("mailto");
  platform::ui::MailComposeViewController::setCanSendMail(true);
  ASSERT_TRUE(shake());
  tap("Report a bug");
  const auto composer = std::dynamic_pointer_cast<platform::ui::MailComposeViewController>(root->presentedViewController());
  ASSERT_TRUE(composer);
  EXPECT_EQ(composer->toRecipients(), std::vector<std::string>{"support@kelo.test"});
  // Searching backwards from position 0 can only match at the start, so a result of 0 means the
  // text begins with this prefix. What follows depends on the device and is left open.
  EXPECT_EQ(composer->subject().rfind("Feedback - Pad ", 0), 0u);
  EXPECT_EQ(composer->messageBody().rfind("\n\nDevice : ", 0), 0u);
  EXPECT_FALSE(composer->isBodyHTML());
  ASSERT_EQ(composer->attachments().size(), 1u);
  EXPECT_EQ(composer->attachments()[0].mimeType, "image/jpeg");
  // JPEG data begins with the byte 0xFF, so this checks that the attachment holds encoded data
  // matching its declared type.
  EXPECT_EQ(composer->attachments()[0].data.at(0), 0xFF);
  EXPECT_FALSE(kit().isMonitoringShake());
  // Plays the mail screen's answer. The kit closes the composer and resumes monitoring by itself,
  // with no separate call to report the end of editing.
  composer->finish(platform::ui::MailComposeResult::sent);
  drainMain();
  EXPECT_FALSE(root->presentedViewController());
  EXPECT_TRUE(kit().isMonitoringShake());

  // Without a mail account the mail application opens, subject and body each one query value.
  platform::ui::MailComposeViewController::setCanSendMail(false);
  kit().showHelpMe(1);
  drainMain();
  const auto& opened = platform::ui::Application::shared().openedURLs();
  ASSERT_FALSE(opened.empty());
  const auto link = opened.back().absoluteString();
  EXPECT_EQ(link.rfind("mailto:support@kelo.test?subject=Help%20-%20Pad%20", 0), 0u) << link;
  // The body's two line breaks become %0A%0A, and "Device : " becomes Device%20%3A%20, the colon
  // being escaped like the spaces.
  EXPECT_NE(link.find("&body=%0A%0ADevice%20%3A%20"), std::string::npos) << link;
  EXPECT_FALSE(root->presentedViewController());

  // No support address: the form.
  kit().setToAddress("");
  kit().showFeedback(1);
  drainMain();
  EXPECT_TRUE(std::dynamic_pointer_cast<kanalytics::KACustomNavigationController>(root->presentedViewController()));
}

TEST(KBugSquashKitRulesTest, MailFieldsAreQueryValuesAndFoldersAreFilteredByName) {
  // An unescaped & or = in the text would read as the start of another mail field. So "Q&A=1?(2)"
  // has to come out as Q%26A%3D1%3F%282%29, leaving the link's own ? and & as the only separators.
  const auto link = KBugSquashKit::mailtoURL("support@kelo.test", "Feedback - Q&A=1?(2)", "a=b&c?d\n");
  EXPECT_EQ(link, "mailto:support@kelo.test?subject=Feedback%20-%20Q%26A%3D1%3F%282%29&body=a%3Db%26c%3Fd%0A");
  struct Case {
    std::string name;
    bool retried;
  };
  // Passing names have 1 to 255 characters, which the rows of 255 and 256 digits pin down from
  // both sides. Letters, digits, space, hyphen, underscore and dot are accepted, while a slash or
  // a dollar sign rejects the whole name.
  const Case cases[] = {{"7001", true},          {"a b-c_d.E", true},          {"", false},
                        {"a/b", false},          {std::string(255, '1'), true}, {std::string(256, '1'), false},
                        {"..", true},            {"x$", false}};
  for (const auto& row : cases)
    EXPECT_EQ(KBugSquashKit::validateString(row.name, KBugSquashKit::kRetryPattern), row.retried) << row.name;
  // The part after the last dot needs at least two letters, so b.co passes and b.c fails. A domain
  // without a dot fails too, whereas a space before the @ is accepted.
  for (const auto& [address, valid] : std::vector<std::pair<std::string, bool>>{
           {"asha@kelo.test", true}, {"a@b.co", true}, {"a@b.c", false}, {"@kelo.test", false},
           {"asha@kelo", false}, {"default", false}, {"a b@x-y.z.com", true}}) {
    EXPECT_EQ(KBugSquashKit::isValidEmail(address), valid) << address;
  }
  EXPECT_FALSE(KBugSquashKit::isValidEmail(std::nullopt));
}

TEST(KBugSquashKitRulesTest, AnAddressOfAnyLengthIsAnsweredWithoutExhaustingTheStack) {
  // A matcher that recursed once per character would run out of stack at these lengths. Both
  // accepted and rejected addresses are tried, because a rejection can make a matcher go back over
  // everything it has read.
  for (const std::size_t length : {100000u, 1000000u}) {
    const std::string local(length, 'a');
    EXPECT_TRUE(KBugSquashKit::isValidEmail(local + "@kelo.test")) << length;
    EXPECT_FALSE(KBugSquashKit::isValidEmail(local + "@kelo")) << length;
    EXPECT_FALSE(KBugSquashKit::isValidEmail(local)) << length;
    // The long run now sits in the domain, and one letter at the very end decides the answer: .c
    // fails and .co passes.
    EXPECT_FALSE(KBugSquashKit::isValidEmail("a@" + std::string(length, 'b') + ".c")) << length;
    EXPECT_TRUE(KBugSquashKit::isValidEmail("a@" + std::string(length, 'b') + ".co")) << length;
  }
  // The first row passes because an extra @ may belong to the part before the last one. The rest
  // fail on a line break, on empty domain labels in the middle, at the front or at the end, on an
  // underscore in the domain, and on a letter outside ASCII.
  for (const auto& [address, valid] : std::vector<std::pair<std::string, bool>>{
           {"a@b@kelo.test", true}, {"a\n@kelo.test", false}, {"a@kelo..test", false}, {"a@.kelo.test", false},
           {"a@kelo.test.", false}, {"a@kelo_x.test", false}, {"a@kelo.t\xC3\xA9st", false}}) {
    EXPECT_EQ(KBugSquashKit::isValidEmail(address), valid) << address;
  }
}

TEST_F(KBugSquashKitTest, ThePresenterAnchorsOnTheTopmostScreenAndShowsNothingInTheBackground) {
  auto presented = std::make_shared<platform::ui::ViewController>();
  // With a second screen over the root, the alert must be presented by that screen; anchoring on
  // the window's root would fail the checks below.
  root->present(presented, false);
  drainMain();
  auto alert = AlertController::make("t", "m", platform::ui::AlertControllerStyle::alert);
  bool shown = false;
  kanalytics::KAPresenter().showAlert(alert, [&] { shown = true; });
  drainMain();
  EXPECT_TRUE(shown);
  EXPECT_EQ(presented->presentedViewController(), alert);
  const auto& anchor = alert->popoverPresentationController();
  // The anchor holds its view weakly, so it has to be locked before it can be compared.
  EXPECT_EQ(anchor.sourceView.lock(), presented->view());
  const auto size = presented->view()->bounds().size;
  // The anchor is a point of no width at the middle of the bottom edge: a view of 400 by 800 gives
  // (200, 800). The arrow points down at it, which places the popover above.
  EXPECT_EQ(anchor.sourceRect.origin.x, size.width / 2);
  EXPECT_EQ(anchor.sourceRect.origin.y, size.height);
  EXPECT_EQ(anchor.sourceRect.size.width, 0);
  EXPECT_EQ(anchor.permittedArrowDirections, platform::ui::PopoverArrowDirection::down);

  presented->dismiss(false);
  drainMain();
  platform::ui::Application::shared().enterBackground();
  auto hidden = AlertController::make("t", "m", platform::ui::AlertControllerStyle::alert);
  kanalytics::KAPresenter().showAlert(hidden);
  drainMain();
  // No presenter means the alert was not shown anywhere, rather than merely missing from the
  // screen the test expected.
  EXPECT_FALSE(hidden->presentingViewController());
}

}  // namespace
