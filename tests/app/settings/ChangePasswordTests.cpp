/*
 * Walks through the two-step change-password form as the settings screen presents it: the current
 * password first, then the new one. open() presents the form and keeps the settings screen and the
 * navigation stack in the fixture, and next() fills in a step, presses its button and returns
 * whatever step is on top afterwards. The tests compare that step with the earlier ones to tell
 * moving on, staying and going back apart. Requests recorded by the accounts server, its stored
 * password, alerts, toasts and analytics events show the outcome.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PasswordPolicy.h"
#include "app/PVChangePasswordViewController.h"
#include "app/PVNextButtonView.h"
#include "app/PVSettingsViewController.h"
#include "app/PVUIUtil.h"
#include "app/UIStoryboardExtension.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "tests/app/settings/SettingsFixture.h"
#include "tests/support/ShownView.h"

namespace settingstest {
namespace {

namespace ui = platform::ui;
using keyvant::PVChangePasswordViewController;
using Mode = PVChangePasswordViewController::PWDView;

const std::string kResetPasswordPath = signouttest::kSelf + "/resetpassword";

class ChangePasswordTest : public SettingsFixture {
 protected:
  // The same password is set on the server as the tests type in the first step, so a change is
  // accepted unless a test types another one or makes the request fail.
  ChangePasswordTest() {
    signInAccount("1001");
    server().accounts().setPassword("1001", "old-secret");
  }

  // The form as the settings tab presents it: its first step.
  std::shared_ptr<PVChangePasswordViewController> open() {
    // Fills the settings and stack members that next() and the tests rely on, so it has to run
    // before them. The result is null when nothing was presented or the top screen is of another
    // type.
    settings = keyvant::UIStoryboardExtension::instantiate<keyvant::PVSettingsViewController>("PVSettingsViewController");
    showRoot(ui::NavigationController::withRootViewController(settings));
    settings->showChangePassword();
    drainMain();
    stack = std::dynamic_pointer_cast<ui::NavigationController>(settings->presentedViewController());
    return stack ? std::dynamic_pointer_cast<PVChangePasswordViewController>(stack->topViewController()) : nullptr;
  }
  // Clears the field first, so that text left from an earlier attempt does not end up in the new
  // entry. The typing looks the field up by its outlet name on the screen, so the step passed in
  // must be the one showing.
  void type(const std::shared_ptr<PVChangePasswordViewController>& step, const std::string& text) {
    const auto field = step->fieldPassword.lock();
    field->setText("");
    ASSERT_TRUE(screen.typeText(ui::ViewQuery::outlet("fieldPassword"), text));
  }
  // Types into the step and taps its accessory button.
  std::shared_ptr<PVChangePasswordViewController> next(const std::shared_ptr<PVChangePasswordViewController>& step,
                                                       const std::string& text) {
    if (text.empty()) {
      // Next is disabled without text: the step's own refusal is reached by pressing it directly.
      step->nextButtonClicked();
    } else {
      type(step, text);
      const auto tapped = screen.tap(ui::ViewQuery::identifier("buttonNext"));
      EXPECT_TRUE(tapped.succeeded()) << tapped.failureReason();
    }
    // Enough for the next step or an alert to appear. A request sent from the second step needs
    // settle() as well, which the callers add.
    drainMain();
    // The same step comes back after a refusal and a different one after moving on. Null means
    // that the top screen is not a step of this form.
    return std::dynamic_pointer_cast<PVChangePasswordViewController>(stack->topViewController());
  }
  // An empty result means that no alert is on top, which keeps a missing alert apart from one with
  // the wrong text.
  std::optional<std::string> alertMessage() const {
    const auto top = screen.topMostScreen();
    const auto alert = std::dynamic_pointer_cast<ui::AlertController>(top);
    return alert ? alert->message() : std::nullopt;
  }

  std::shared_ptr<keyvant::PVSettingsViewController> settings;
  std::shared_ptr<ui::NavigationController> stack;
};

TEST_F(ChangePasswordTest, TheTwoStepsAreSetUpAsTheirTableSays) {
  // The policy is put on the account before the form opens, so that both steps are built with it
  // in place.
  editAccount("1001", [](keyvant::PVUser& user) {
    user.passwordPolicy = std::make_shared<keyvant::PasswordPolicy>();
    user.passwordPolicy->minLength = 8;
  });
  const auto first = open();
  ASSERT_TRUE(first);
  EXPECT_EQ(stack->modalPresentationStyle(), ui::ModalPresentationStyle::fullScreen);
  EXPECT_EQ(analytics->events.back(), 16);
  const auto firstField = first->fieldPassword.lock();
  EXPECT_TRUE(firstField->isSecureTextEntry());
  EXPECT_EQ(firstField->textContentType(), ui::TextContentType::password);
  EXPECT_EQ(firstField->returnKeyType(), ui::ReturnKeyType::next);
  EXPECT_TRUE(firstField->isEditing()) << "the keyboard comes up at once";
  EXPECT_EQ(first->labelPasswordTitle.lock()->text(), "Enter your current password");
  EXPECT_EQ(first->nextView->buttonNext()->title(), "Next");
  // Kept to compare with the second step, which must show the same text; the words themselves are
  // not fixed here.
  const auto description = first->labelDescription.lock()->text();
  EXPECT_FALSE(description.value_or("").empty());

  const auto second = next(first, "old-secret");
  // Moving on adds a new controller to the stack and leaves the first as it was, which is why
  // going back later finds the typed password still there.
  ASSERT_NE(second, first);
  EXPECT_EQ(second->currentMode, Mode::newPassword);
  // The second step needs the current password for the request and for the comparison with the new
  // one, so it is handed on.
  EXPECT_EQ(second->oldPassword, "old-secret");
  EXPECT_EQ(second->fieldPassword.lock()->returnKeyType(), ui::ReturnKeyType::done);
  EXPECT_EQ(second->labelPasswordTitle.lock()->text(), "Enter your new password");
  EXPECT_EQ(second->labelDescription.lock()->text(), description);
  EXPECT_EQ(second->nextView->buttonNext()->title(), "Done");
  ASSERT_EQ(second->navigationItem().leftBarButtonItems().size(), 1u);
  // The single left button leads one step back; it does not close the form.
  const auto tapped = testsupport::tapByName(*second->navigationItem().leftBarButtonItems().front());
  ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
  drainMain();
  EXPECT_EQ(stack->topViewController(), first);
  EXPECT_EQ(first->fieldPassword.lock()->text(), "old-secret");
}

TEST_F(ChangePasswordTest, TheAccessoryButtonFollowsTheTextAndTheEyeShowsIt) {
  const auto first = open();
  EXPECT_FALSE(first->nextView->buttonNext()->isEnabled());
  type(first, "x");
  EXPECT_TRUE(first->nextView->buttonNext()->isEnabled());
  // Takes out one character from position 0, the whole of "x", as an edit by the person would, so
  // the button has to react to deleting as well as to typing.
  first->fieldPassword.lock()->replaceCharacters({0, 1}, "");
  EXPECT_FALSE(first->nextView->buttonNext()->isEnabled());

  // The eye is the view on the right of the field; the cast gives null if something else is there.
  const auto eye = std::dynamic_pointer_cast<ui::Button>(first->fieldPassword.lock()->rightView());
  ASSERT_TRUE(eye);
  EXPECT_FALSE(eye->isHidden());
  EXPECT_EQ(eye->frame().size.width, 25);
  ASSERT_TRUE(screen.tap(ui::ViewQuery::identifier(eye->accessibilityIdentifier())).succeeded());
  EXPECT_FALSE(first->fieldPassword.lock()->isSecureTextEntry());
  ASSERT_TRUE(screen.tap(ui::ViewQuery::identifier(eye->accessibilityIdentifier())).succeeded());
  EXPECT_TRUE(first->fieldPassword.lock()->isSecureTextEntry());
}

TEST_F(ChangePasswordTest, EmptyAndUnchangedPasswordsAreRefusedWithoutSending) {
  const auto first = open();
  // Getting the same step back shows that the form did not move on.
  EXPECT_EQ(next(first, ""), first);
  EXPECT_EQ(alertMessage(), "Please enter your password");
  // The alert lies over the form and has to go before the next text can be typed.
  screen.tapAlertAction("OK");

  const auto second = next(first, "old-secret");
  EXPECT_EQ(next(second, ""), second);
  EXPECT_EQ(alertMessage(), "Please enter your new password");
  screen.tapAlertAction("OK");
  // Compared on the phone with the password handed on from the first step, so the refusal comes
  // without asking the server.
  EXPECT_EQ(next(second, "old-secret"), second);
  EXPECT_EQ(alertMessage(), "Your new password must be different from your current password.");
  screen.tapAlertAction("OK");
  EXPECT_TRUE(requestsTo("PUT", kResetPasswordPath).empty());
}

// The current password typed again as the new one: a person reads why it is refused.
TEST_F(ChangePasswordTest, TheCurrentPasswordAsTheNewOneIsRefusedInWords) {
  open();
  ASSERT_TRUE(screen.typeText(ui::ViewQuery::outlet("fieldPassword"), "old-secret"));
  ASSERT_TRUE(screen.tap(ui::ViewQuery::title("Next")));
  // Both steps use the same outlet name, so this types into the second step, which is now on the
  // screen.
  ASSERT_TRUE(screen.typeText(ui::ViewQuery::outlet("fieldPassword"), "old-secret"));
  ASSERT_TRUE(screen.tap(ui::ViewQuery::title("Done")));
  const auto alert = std::dynamic_pointer_cast<ui::AlertController>(screen.topMostScreen());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Choose A New Password");
  EXPECT_EQ(alert->message(), "Your new password must be different from your current password.");
  ASSERT_TRUE(screen.tapAlertAction("OK"));
  EXPECT_TRUE(requestsTo("PUT", kResetPasswordPath).empty());
}

TEST_F(ChangePasswordTest, ASuccessfulChangeClosesTheWholeForm) {
  const auto first = open();
  const auto second = next(first, "old-secret");
  // Only the letter case differs: still a new password.
  next(second, "OLD-secret");
  // Waits for the reply, since the form closes after the server has answered and not on the tap.
  settle();
  const auto sent = requestsTo("PUT", kResetPasswordPath);
  ASSERT_EQ(sent.size(), 1u);
  // The two flags travel as the text "false", not as JSON booleans, so a change of type would fail
  // this comparison.
  EXPECT_EQ(nlohmann::json::parse(sent[0].body)["resetpassword"],
            (nlohmann::json{{"oldP", "old-secret"}, {"newP", "OLD-secret"}, {"rWS", "false"}, {"rAS", "false"}}));
  EXPECT_EQ(server().accounts().password("1001"), "OLD-secret");
  // The settings screen presented the navigation stack, so nothing presented means that both steps
  // are gone together.
  EXPECT_FALSE(settings->presentedViewController());
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"Your password has been changed"});
  EXPECT_EQ(analytics->events.back(), 10);
}

// One error reply of the server and whether it takes the person back to the first step.
struct PasswordErrorCase {
  const char* name;
  const char* message;
  bool backToFirst;
};

void PrintTo(const PasswordErrorCase& each, std::ostream* out) { *out << each.name; }

class ChangePasswordErrorTest : public ChangePasswordTest, public ::testing::WithParamInterface<PasswordErrorCase> {};

TEST_P(ChangePasswordErrorTest, AnInvalidPasswordGoesBackAnyOtherErrorStays) {
  // Set before the form is used, so that the request from the second step meets the error.
  failOnServer("PUT", kResetPasswordPath, 400, GetParam().message);
  const auto first = open();
  const auto second = next(first, "old-secret");
  next(second, "brand-new");
  settle();
  EXPECT_EQ(toastTexts(), std::vector<std::string>{GetParam().message});
  EXPECT_EQ(analytics->events.back(), 11);
  EXPECT_EQ(stack->topViewController(), GetParam().backToFirst ? first : second);
  // The second step may have left the stack by now; the test's own pointer keeps it alive, and its
  // text must not have been cleared.
  EXPECT_EQ(second->fieldPassword.lock()->text(), "brand-new");
  EXPECT_EQ(server().accounts().password("1001"), "old-secret");
}

// Letter case and spaces do not count: " invalid  password" is still taken as "Invalid Password".
// The whole message has to match, though, so "invalidpassword x", with one more letter, keeps the
// person on the second step.
INSTANTIATE_TEST_SUITE_P(Replies, ChangePasswordErrorTest,
                         ::testing::Values(PasswordErrorCase{"Exact", "Invalid Password", true},
                                           PasswordErrorCase{"Spaced", " invalid  password", true},
                                           PasswordErrorCase{"Longer", "invalidpassword x", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChangePasswordTest, TheRealServerRefusesAWrongCurrentPassword) {
  const auto first = open();
  // The first step accepts a wrong password, since nothing is sent until the second step is done.
  // The mistake comes to light in the server's reply, which leads back to the first step.
  const auto second = next(first, "not-it");
  next(second, "brand-new");
  settle();
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"Invalid Password"});
  EXPECT_EQ(stack->topViewController(), first);
}

// Without the account's device record the client answers at once with its error: the overlay
// goes and the form stays.
TEST_F(ChangePasswordTest, WithoutADeviceRecordTheFormStaysWithTheError) {
  // Removed before the form opens; the error then comes from the client, and no request reaches
  // the server.
  editAccount("1001", [](keyvant::PVUser& user) { user.device.reset(); });
  const auto first = open();
  const auto second = next(first, "old-secret");
  next(second, "brand-new");
  settle();
  EXPECT_TRUE(toastShows("No device is registered for the account"));
  EXPECT_EQ(stack->topViewController(), second);
  const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
  // Passes when there is no overlay as well as when one exists but is no longer in a view, as
  // either way nothing covers the form.
  EXPECT_FALSE(overlay && overlay->superview());
  EXPECT_TRUE(requestsTo("PUT", kResetPasswordPath).empty());
}

}  // namespace
}  // namespace settingstest
