/*
 * Plays the user on the prompt that offers passwordless or password sign-in, then checks the
 * screen that follows, the events recorded and what the account stores. The table-driven suite
 * sets how the phone answers the owner check, taps a choice and follows one of three paths:
 * straight to the set-up screen, there by way of a pop-up, or a toast that leaves the prompt on
 * top. The single tests cover the ways off the prompt, its texts and its bar buttons. Answers
 * arrive on the main queue, so a test has to pump or drain it before it looks at the result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/KAEventType.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/PVEditMFAViewController.h"
#include "app/PVPWPrefController.h"
#include "platform/device/DeviceSettings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"
#include "tests/app/mfasetup/MFASetupFixture.h"

namespace mfasetuptest {
namespace {

using platform::device::DeviceSettings;
using platform::device::OwnerCheckAnswer;
using Event = keyvant::KAEventType;

// A label that is gone and a label without text both read as "", so a comparison with a real text
// fails instead of crashing.
std::string labelText(const std::weak_ptr<platform::ui::Label>& label) {
  const auto strong = label.lock();
  return strong ? strong->text().value_or("") : "";
}

// What the owner check answers after a choice on the prompt, and where the user ends up.
struct CheckCase {
  // Becomes the last part of the test's name, so it has to be unique in the table and hold only
  // letters, digits or underscores.
  const char* name;
  // The button tapped on the prompt.
  const char* choice;
  // Changes the phone before the button is tapped; an empty function keeps the fixture's defaults.
  std::function<void(DeviceSettings&)> phone;
  // The pop-up that asks whether to go on, if any; "PROCEED" is tapped on it.
  std::optional<std::string> popUpTitle;
  // Whether the set-up screen opens, and with which flags.
  bool opensSetup;
  // Also selects the event the test expects. A row that does not open the set-up never gets as far
  // as reading this or the next flag.
  bool passwordless;
  bool biometric;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of its raw bytes.
void PrintTo(const CheckCase& each, std::ostream* out) { *out << each.name; }

class PromptCheckTest : public MFASetupFixture, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(PromptCheckTest, TheOwnerCheckDecidesBiometricsAndOpensTheSetUp) {
  const auto& param = GetParam();
  const auto prompt = showPromptAsRoot();
  ASSERT_NE(prompt, nullptr);
  setPhone(param.phone);
  tapOn(param.choice);
  // The check answers later, on the main queue.
  pumpUntil([&] {
    // Each possible ending stops the wait, so a wrong one is reported by the checks below and not
    // as a mere timeout.
    return popUpOnTop() != nullptr || toastShows("Verification failed. Please try again.") ||
           prompt->navigationController()->topViewController() != prompt;
  });

  const auto popUp = popUpOnTop();
  // Stops on a mismatch in either direction: a missing pop-up would leave "PROCEED" with nothing
  // to tap, and an unexpected one would cover the screen.
  ASSERT_EQ(popUp != nullptr, param.popUpTitle.has_value());
  if (popUp) {
    EXPECT_EQ(popUp->titleString, param.popUpTitle);
    EXPECT_EQ(popUp->subTitleString, "Do you want to proceed without Face ID?");
    EXPECT_EQ(popUp->secondaryActionTitle, "Cancel");
    tapOn("PROCEED");
  }
  if (!param.opensSetup) {
    // Lets work still queued run first, so that a set-up screen pushed late would be caught by the
    // check of the top controller.
    drainMain();
    EXPECT_TRUE(toastShows("Verification failed. Please try again."));
    EXPECT_EQ(prompt->navigationController()->topViewController(), prompt);
    return;
  }
  const auto setup = waitForPushedSetup(*prompt);
  ASSERT_NE(setup, nullptr);
  EXPECT_FALSE(setup->editMode);
  EXPECT_EQ(setup->isPasswordLessSignIn, param.passwordless);
  EXPECT_EQ(setup->isBiometricSignIn, param.biometric);
  EXPECT_EQ(prompt->isBiometric, param.biometric);
  // Compares the whole list, so the choice has to be recorded exactly once and "PROCEED" must add
  // nothing. "PasswordAllowed", for example, expects just the keep-using-password event.
  EXPECT_EQ(events->events,
            std::vector<int>{static_cast<int>(param.passwordless ? Event::PASSWORDLESS_PREFERENCE_GO_PASSWORDLESS_CLICKED
                                                                 : Event::PASSWORDLESS_PREFERENCE_KEEP_USING_PASSWORD_CLICKED)});
}

// A cancelled check and a phone without enrolment both go on through the pop-up and end with
// biometrics off. A denied check gets no pop-up and no set-up. The two allowed rows differ only in
// the button, which drives the passwordless flag.
INSTANTIATE_TEST_SUITE_P(
    Answers, PromptCheckTest,
    ::testing::Values(
        CheckCase{"PasswordlessAllowed", "Go passwordless", [](auto&) {}, std::nullopt, true, true, true},
        CheckCase{"PasswordAllowed", "Keep using password", [](auto&) {}, std::nullopt, true, false, true},
        CheckCase{"Cancelled", "Go passwordless",
                  [](auto& phone) { phone.ownerCheckAnswer = OwnerCheckAnswer::cancel; },
                  std::string("You have cancelled Face ID"), true, true, false},
        CheckCase{"NotEnrolled", "Keep using password", [](auto& phone) { phone.biometricsEnrolled = false; },
                  std::string("No identities are enrolled"), true, false, false},
        CheckCase{"Denied", "Go passwordless", [](auto& phone) { phone.ownerCheckAnswer = OwnerCheckAnswer::deny; },
                  std::nullopt, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

class PromptTest : public MFASetupFixture {};

TEST_F(PromptTest, CancelOnTheProceedPopUpKeepsThePrompt) {
  const auto prompt = showPromptAsRoot();
  setPhone([](auto& phone) { phone.ownerCheckAnswer = OwnerCheckAnswer::cancel; });
  tapOn("Go passwordless");
  pumpUntil([&] { return popUpOnTop() != nullptr; });
  const auto popUp = popUpOnTop();
  // Has to stop here on null, because the next step reads the button's title through this pointer.
  ASSERT_NE(popUp, nullptr);
  // The second button of the pop-up.
  tapOn(*popUp->button2.lock()->currentTitle());
  EXPECT_EQ(popUpOnTop(), nullptr);
  EXPECT_EQ(prompt->navigationController()->topViewController(), prompt);
}

// Sets the flag by hand to stand for an earlier successful check. The "NotEnrolled" row starts
// without it and ends with false, so together they show that this path leaves the flag as it was.
TEST_F(PromptTest, ACheckThatPassedBeforeIsKeptWhenTheNextFindsNoEnrolment) {
  const auto prompt = showPromptAsRoot();
  prompt->isBiometric = true;
  setPhone([](auto& phone) { phone.biometricsEnrolled = false; });
  tapOn("Go passwordless");
  tapOn("PROCEED");
  const auto setup = waitForPushedSetup(*prompt);
  ASSERT_NE(setup, nullptr);
  EXPECT_TRUE(setup->isBiometricSignIn);
}

TEST_F(PromptTest, SkipRemembersTheChoiceAndFlipsToTheTabShell) {
  showPromptAsRoot();
  tapOn("Skip");
  ASSERT_TRUE(waitForTabShell());
  EXPECT_TRUE(stored(kKuid)->skippedBasicPromotion);
  EXPECT_TRUE(flippedTheWindow());
  EXPECT_EQ(events->events, std::vector<int>{static_cast<int>(Event::PASSWORDLESS_PREFERENCE_SKIP_PASSWORDLESS_CLICKED)});
  // Skipping must not change the sign-in mode, so no mode update may have gone out.
  EXPECT_TRUE(modeUpdates().empty());
}

TEST_F(PromptTest, GreetsByFullNameOrWithTheBareGreeting) {
  auto prompt = showPromptAsRoot();
  EXPECT_EQ(labelText(prompt->labelHello), "Hello Name " + kKuid + ",");
  EXPECT_EQ(labelText(prompt->titleStateOfArtMFA), "STATE-OF-THE-ART MFA");
  EXPECT_EQ(labelText(prompt->labelNote), "Approve each sign-in on this phone and confirm it is you with Face ID");

  editAccount(kKuid, [](keyvant::PVUser& user) { user.profile.reset(); });
  // Shown anew because the first prompt was filled before the profile was removed. Without a name
  // the greeting keeps its space and comma, which gives "Hello ,".
  prompt = showPromptAsRoot();
  EXPECT_EQ(labelText(prompt->labelHello), "Hello ,");
  EXPECT_TRUE(prompt->viewAlertBG.lock()->isHidden());
}

// The hidden panel's parts are the prompt's outlets by their own names, inside the panel.
TEST_F(PromptTest, TheAlertPanelsPartsCarryTheirNames) {
  const auto prompt = showPromptAsRoot();
  const auto panel = prompt->viewAlert.lock();
  ASSERT_TRUE(panel);
  const std::pair<const char*, std::shared_ptr<platform::ui::View>> parts[] = {
      {"labelAuthAlertTitle", prompt->labelAuthAlertTitle.lock()},
      {"labelAlertSubs", prompt->labelAlertSubs.lock()},
      {"labelAlertSubtitle", prompt->labelAlertSubtitle.lock()},
      {"buttonOK", prompt->buttonOK.lock()}};
  for (const auto& [name, part] : parts) {
    // Has to come before the comparison: two null pointers would compare equal, and the superview
    // check goes through the part.
    ASSERT_TRUE(part) << name;
    EXPECT_EQ(prompt->outlet(name), part) << name;
    EXPECT_EQ(part->superview(), panel) << name;
  }
  EXPECT_EQ(prompt->buttonOK.lock()->title(), "OK");
}

TEST_F(PromptTest, AsTheRootOnlySkipIsOfferedAndFromHomeOnlyClose) {
  const auto root = showPromptAsRoot();
  EXPECT_TRUE(root->navigationItem().leftBarButtonItems().empty());
  // The size is asserted, not just expected, since the next line indexes the first item.
  ASSERT_EQ(root->navigationItem().rightBarButtonItems().size(), 1u);
  EXPECT_EQ(root->navigationItem().rightBarButtonItems()[0]->title(), "Skip");

  const auto fromHome = openPromptFromHome();
  EXPECT_TRUE(fromHome->navigationItem().rightBarButtonItems().empty());
  ASSERT_EQ(fromHome->navigationItem().leftBarButtonItems().size(), 1u);
  EXPECT_EQ(fromHome->navigationItem().leftBarButtonItems()[0]->title(), "Close");
  tapOn("Close");
  EXPECT_EQ(presentedOverRoot(), nullptr);
  // Unlike "Skip", "Close" leaves the stored flag unset, so closing does not count as turning the
  // offer down.
  EXPECT_FALSE(stored(kKuid)->skippedBasicPromotion);
}

}  // namespace
}  // namespace mfasetuptest
