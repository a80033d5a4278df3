/*
 * Checks the lock screen that asks for the phone's owner before the app goes on. Each test puts
 * the lock in the window, waits until the owner check is up, answers it by hand and looks at the
 * card, the window's root and what the continuation did. Checks start and end on later turns of
 * the main queue, so the tests pump until a state is reached before they act on it. Several tests
 * also ask for screens behind the lock and follow the order in which these appear afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/PVBiometricViewController.h"
#include "app/PVPopUpAlertController.h"
#include "app/PVUtil.h"
#include "app/UIViewControllerExtension.h"
#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/passgate/PassgateError.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "tests/app/settings/SettingsFixture.h"

namespace settingstest {
namespace {

using platform::device::OwnerCheckAnswer;

// The app's lock made the window's root with a continuation that counts its runs; the owner
// answers each check by hand.
class BiometricPromptTest : public SettingsFixture {
 protected:
  // With no answer set beforehand the check stays open until answer() is called, which lets a test
  // look at the lock while it waits.
  BiometricPromptTest() {
    platform::device::DeviceProfile::update([](auto& settings) { settings.ownerCheckAnswer.reset(); });
  }

  // Without a continuation an empty function is passed, not one that does nothing, so the lock can
  // tell the two cases apart.
  std::shared_ptr<keyvant::PVBiometricViewController> showPrompt(bool withContinuation = true) {
    app->showBiometricConfirmation(withContinuation ? std::function<void()>([this] { ++continued; })
                                                    : std::function<void()>());
    return std::dynamic_pointer_cast<keyvant::PVBiometricViewController>(appWindow->rootViewController());
  }
  static bool asking() { return platform::auth::OwnerCheckPrompt::shared().isShowing(); }
  // A failed assertion here is recorded but leaves just this helper; the test that called it
  // carries on.
  static void answer(OwnerCheckAnswer answer) {
    ASSERT_TRUE(platform::auth::OwnerCheckPrompt::shared().answer(answer));
  }
  static bool cardShows(const keyvant::PVBiometricViewController& prompt) {
    return !prompt.viewAlert.lock()->isHidden();
  }

  // Counts equal toasts rather than looking for one, so that a second check giving the same
  // message can be told from the first.
  long notFoundToasts() const {
    const auto texts = toastTexts();
    return std::count(texts.begin(), texts.end(), "Face ID is not set up on this phone");
  }

  int continued = 0;
};

TEST_F(BiometricPromptTest, ASuccessfulCheckRunsTheContinuationOnceWithoutTheCard) {
  const auto prompt = showPrompt();
  ASSERT_TRUE(prompt);
  EXPECT_EQ(prompt->labelTitle.lock()->text(), "Keyvant is locked");
  EXPECT_EQ(prompt->buttonOK.lock()->title(), "OK");
  ASSERT_TRUE(pumpUntil(asking));
  EXPECT_FALSE(cardShows(*prompt));
  answer(OwnerCheckAnswer::allow);
  // The result of the wait is not tested here: if the time runs out, the count below fails. The
  // extra drain gives a second, unwanted run the chance to show up in that count.
  pumpUntil([&] { return continued > 0; });
  drainMain();
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(cardShows(*prompt));
  EXPECT_FALSE(asking());
}

TEST_F(BiometricPromptTest, ACancelShowsTheCardAndOkChecksAgain) {
  const auto prompt = showPrompt();
  ASSERT_TRUE(pumpUntil(asking));
  answer(OwnerCheckAnswer::cancel);
  ASSERT_TRUE(pumpUntil([&] { return cardShows(*prompt); }));
  EXPECT_EQ(continued, 0);
  EXPECT_FALSE(asking());

  // The tap hides the card at once, before the new check is up, so the card is tested first and
  // the check is waited for after it.
  ASSERT_TRUE(screen.tap(platform::ui::ViewQuery::outlet("buttonOK")));
  EXPECT_FALSE(cardShows(*prompt));
  ASSERT_TRUE(pumpUntil(asking));
  answer(OwnerCheckAnswer::allow);
  pumpUntil([&] { return continued > 0; });
  EXPECT_EQ(continued, 1);
  // This continuation just counts, and the lock stays the root: taking it out of the window is
  // left to the continuation.
  EXPECT_EQ(appWindow->rootViewController(), prompt);
}

// Asked while the lock waits for the owner, through a failed check too, a screen, a toast and the
// pop-up of an expired session wait, and show in the order asked over the screen the continuation
// put in the lock's place, each once the screen before it has gone; each screen's completion runs
// as it shows.
TEST_F(BiometricPromptTest, WhatIsAskedBehindTheLockShowsInTurnOverWhatFollowsTheCheck) {
  const auto home = std::make_shared<platform::ui::ViewController>();
  app->showBiometricConfirmation([this, home] { appWindow->setRootViewController(home); });
  const auto prompt = std::dynamic_pointer_cast<keyvant::PVBiometricViewController>(appWindow->rootViewController());
  ASSERT_TRUE(prompt);
  const auto offer = std::make_shared<platform::ui::ViewController>();
  const auto second = std::make_shared<platform::ui::ViewController>();
  std::vector<std::string> shown;
  // The completions write down the order in which the screens really appear, which is compared at
  // the end.
  prompt->present(offer, true, [&shown] { shown.emplace_back("offer"); });
  keyvant::UIViewControllerExtension::showToast(prompt, "Saved", true);
  // The accounts server no longer takes the token of an account this phone does not hold.
  keyvant::PVUtil::shared()->authenticationFailed(platform::passgate::PassgateError::missingAccessToken(),
                                                  "9999");
  // Running the main queue here puts the expired-session pop-up in line before the second screen
  // is asked for; the order tested at the end depends on it.
  drainMain();
  prompt->present(second, true, [&shown] { shown.emplace_back("second"); });
  ASSERT_TRUE(pumpUntil(asking));
  answer(OwnerCheckAnswer::cancel);
  ASSERT_TRUE(pumpUntil([&] { return cardShows(*prompt); }));
  EXPECT_FALSE(prompt->presentedViewController()) << "nothing over the lock";
  EXPECT_FALSE(toastShows("Saved"));

  ASSERT_TRUE(screen.tap(platform::ui::ViewQuery::outlet("buttonOK")));
  ASSERT_TRUE(pumpUntil(asking));
  EXPECT_FALSE(prompt->presentedViewController());
  answer(OwnerCheckAnswer::allow);
  // The first completion marks the moment the waiting screens begin to show; the drain after it
  // would bring up anything that failed to wait for the offer.
  ASSERT_TRUE(pumpUntil([&] { return !shown.empty(); }));
  drainMain();
  EXPECT_EQ(appWindow->rootViewController(), home);
  EXPECT_EQ(home->presentedViewController(), offer);
  EXPECT_FALSE(offer->presentedViewController()) << "nothing over a screen that waited";
  EXPECT_FALSE(toastShows("Saved"));

  // One dismissal brings both the toast and the pop-up, since a toast is not a screen that the
  // next one has to wait for.
  offer->dismiss(false);
  drainMain();
  EXPECT_TRUE(toastShows("Saved"));
  const auto expired =
      std::dynamic_pointer_cast<keyvant::PVPopUpAlertController>(home->presentedViewController());
  ASSERT_TRUE(expired);
  EXPECT_EQ(expired->subTitleString, "Your session has expired. Please sign in again.");
  EXPECT_FALSE(expired->presentedViewController());

  // The pop-up recorded no completion of its own, so the list goes from one entry to two when the
  // second screen shows.
  expired->dismiss(false);
  ASSERT_TRUE(pumpUntil([&] { return shown.size() == 2; }));
  EXPECT_EQ(home->presentedViewController(), second);
  EXPECT_EQ(shown, (std::vector<std::string>{"offer", "second"}));
}

// A continuation that puts its screen in the lock's place a turn later: what waited shows over
// that screen, not over the lock on its way out.
TEST_F(BiometricPromptTest, WhatWaitedFollowsAContinuationThatReplacesTheLockLater) {
  const auto home = std::make_shared<platform::ui::ViewController>();
  app->showBiometricConfirmation([this, home] {
    platform::DispatchQueue::main()->async([this, home] { appWindow->setRootViewController(home); });
  });
  const auto prompt =
      std::dynamic_pointer_cast<keyvant::PVBiometricViewController>(appWindow->rootViewController());
  ASSERT_TRUE(prompt);
  const auto offer = std::make_shared<platform::ui::ViewController>();
  prompt->present(offer, true);
  ASSERT_TRUE(pumpUntil(asking));
  answer(OwnerCheckAnswer::allow);
  // The root changes a turn after the continuation ran, so the test waits for the change itself
  // before looking for the offer.
  ASSERT_TRUE(pumpUntil([&] { return appWindow->rootViewController() == home; }));
  drainMain();
  EXPECT_EQ(home->presentedViewController(), offer);
}

// What waited then shows over the lock the owner has passed.
TEST_F(BiometricPromptTest, WithoutAContinuationASuccessLeavesThePromptUp) {
  const auto prompt = showPrompt(false);
  const auto offer = std::make_shared<platform::ui::ViewController>();
  prompt->present(offer, true);
  ASSERT_TRUE(pumpUntil(asking));
  EXPECT_FALSE(prompt->presentedViewController());
  answer(OwnerCheckAnswer::allow);
  // With no continuation to count, the controller's own flag tells that the answer has arrived.
  pumpUntil([&] { return prompt->ownerVerified(); });
  drainMain();
  EXPECT_EQ(appWindow->rootViewController(), prompt);
  EXPECT_FALSE(cardShows(*prompt));
  EXPECT_EQ(prompt->presentedViewController(), offer);
}

TEST_F(BiometricPromptTest, APhoneThatCannotCheckShowsTheRoutinesMessageThenTheCardEveryTime) {
  // No answer() call follows, because the card comes up without the owner being asked.
  platform::device::DeviceProfile::update([](auto& settings) { settings.biometricsEnrolled = false; });
  const auto prompt = showPrompt();
  ASSERT_TRUE(pumpUntil([&] { return cardShows(*prompt); }));
  EXPECT_EQ(notFoundToasts(), 1);

  // Called directly instead of through the button. The toast count going from 1 to 2 proves that a
  // new check ran, which a visible card alone would not.
  prompt->dismissAlert();
  ASSERT_TRUE(pumpUntil([&] { return cardShows(*prompt); }));
  EXPECT_EQ(notFoundToasts(), 2);
  EXPECT_EQ(continued, 0);
}

TEST_F(BiometricPromptTest, ALockoutShowsThePopUpThenTheCard) {
  platform::device::DeviceProfile::update([](auto& settings) { settings.biometricsLockedOut = true; });
  const auto prompt = showPrompt();
  // The first check's reason shows, though it came while the lock was being put in the window; OK
  // on the card checks again and says it again.
  for (int check = 0; check < 2; ++check) {
    if (check > 0) {
      ASSERT_TRUE(tapPopUp("OK"));
      // The old pop-up has to be gone before the next check, or the wait below could be met by the
      // one left from the first pass.
      ASSERT_TRUE(pumpUntil([&] { return !popUp(); }));
      ASSERT_TRUE(screen.tap(platform::ui::ViewQuery::outlet("buttonOK")));
    }
    // The card and the pop-up are awaited together, as neither one shows that the other has come;
    // the loop number in the message tells which pass failed.
    ASSERT_TRUE(pumpUntil([&] { return cardShows(*prompt) && popUp(); })) << check;
    EXPECT_EQ(popUp()->subTitleString,
              "Face ID is locked after too many failed attempts. Unlock your phone with its passcode and try again.");
  }
  EXPECT_EQ(continued, 0);
}

TEST_F(BiometricPromptTest, APromptReplacedWhileItsCheckWaitsDropsTheAnswer) {
  // Held weakly so that the test does not keep the replaced lock alive; its release is part of
  // what is tested.
  std::weak_ptr<keyvant::PVBiometricViewController> first = showPrompt();
  ASSERT_TRUE(pumpUntil(asking));
  const auto second = showPrompt();
  drainMain();
  EXPECT_TRUE(first.expired());
  // This answer goes to the check the first lock had started, which is still open although its
  // lock is gone. The next one reaches the second lock's check. Both locks add to the same
  // counter, so 0 and then 1 shows that just the second one continued.
  answer(OwnerCheckAnswer::allow);
  drainMain();
  EXPECT_EQ(continued, 0);
  answer(OwnerCheckAnswer::allow);
  pumpUntil([&] { return continued > 0; });
  EXPECT_EQ(continued, 1);
}

}  // namespace
}  // namespace settingstest
