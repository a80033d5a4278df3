/*
 * Checks the MFA set-up screen on both of its routes: first set-up, pushed from the prompt, and
 * update mode, opened from home. Tests put the account record into a known state, open the screen,
 * work its controls by tapping and then compare four things: the controls, the request sent to the
 * server, the stored record and the recorded usage events. The record has to be written before the
 * screen opens, since the controls start from it. Owner checks and saves finish later, so tests
 * pump the main queue until the awaited state appears.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/KAEventType.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVEditMFAViewController.h"
#include "app/PVPWPrefController.h"
#include "app/PVSelectModeViewController.h"
#include "app/PVSwitch.h"
#include "app/RoundedButton.h"
#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/mfasetup/MFASetupFixture.h"
#include "tests/support/ShownView.h"

namespace mfasetuptest {
namespace {

namespace ui = platform::ui;
using platform::device::OwnerCheckAnswer;
using Event = keyvant::KAEventType;

// Usage events are recorded as plain integers, so expected events are converted before comparison.
int raw(Event event) { return static_cast<int>(event); }

// Gives nullopt when the view is gone, holds no image or holds an image without a name, so a
// comparison fails instead of crashing.
std::optional<std::string> imageName(const std::weak_ptr<ui::ImageView>& view) {
  const auto image = view.lock() ? view.lock()->image() : nullptr;
  return image ? image->name() : std::nullopt;
}

// The one mode update the server received, as it was sent.
std::vector<nlohmann::json> oneUpdate(const nlohmann::json& fields) {
  std::vector<nlohmann::json> updates;
  // Comparing this one-element list with modeUpdates() checks the count as well as the content: a
  // repeated request fails the test too. The fields sit under "modeupdate", for example
  // {"modeupdate": {"mode": 1, "mode_pref": 0, "bio_type": 2}}.
  updates.push_back(nlohmann::json::object({{"modeupdate", fields}}));
  return updates;
}

bool switchOn(const std::weak_ptr<keyvant::PVSwitch>& control) { return control.lock()->isOn(); }

bool saveShown(const keyvant::PVEditMFAViewController& setup) { return !setup.buttonEnableMfa.lock()->isHidden(); }

// How the account stands before the set-up screen opens from home.
struct Stored {
  bool passwordless = false;
  bool biometric = false;
  // Uses the same numbers as the chooser's rows: 0 push, 1 scan QR, 2 time-based OTP, with -1 for
  // no mode.
  std::int64_t modePref = 0;
};

class SetupTest : public MFASetupFixture {
 protected:
  // Call this before opening the screen, which takes its switches and mode from the record and
  // later compares against it to decide whether "SAVE" shows.
  void store(Stored stored) {
    editAccount(kKuid, [&](keyvant::PVUser& user) {
      user.isPasswordless = stored.passwordless;
      user.isBiometric = stored.biometric;
      user.modePref = stored.modePref;
    });
  }
  // Taps the chooser's row (none: confirms without one) on the screen's chooser.
  void choose(std::optional<int> row) {
    tapOn("buttonPreference");
    // The chooser is presented by the navigation stack that itself lies over the root, hence the
    // two steps. The set-up screen must therefore have been opened from home.
    const auto chooser = std::dynamic_pointer_cast<keyvant::PVSelectModeViewController>(
        std::dynamic_pointer_cast<ui::NavigationController>(presentedOverRoot())->presentedViewController());
    // A fatal assertion leaves this helper alone; the calling test carries on with the failure
    // recorded.
    ASSERT_NE(chooser, nullptr);
    if (row) {
      ASSERT_TRUE(screen.tapRow({0, *row}));
    }
    tapOn("Done");
    EXPECT_EQ(chooser->presentingViewController(), nullptr);
  }
  std::shared_ptr<ui::AlertController> waitForPresentedAlert() {
    // The alert appears after the server has answered, so the queue is pumped until it is topmost.
    // The result is null if another screen is there instead.
    pumpUntil([this] { return std::dynamic_pointer_cast<ui::AlertController>(screen.topMostScreen()) != nullptr; });
    return std::dynamic_pointer_cast<ui::AlertController>(screen.topMostScreen());
  }
  // Goes through the prompt to the set-up screen with these choices.
  std::shared_ptr<keyvant::PVEditMFAViewController> setupFromPrompt(bool passwordless, bool biometric) {
    const auto prompt = showPromptAsRoot();
    // The answer is set before the choice is tapped, because that tap starts the owner check.
    // Cancelling brings up a pop-up whose "PROCEED" goes on without biometrics.
    if (!biometric) setPhone([](auto& phone) { phone.ownerCheckAnswer = OwnerCheckAnswer::cancel; });
    tapOn(passwordless ? "Go passwordless" : "Keep using password");
    if (!biometric) {
      pumpUntil([&] { return popUpOnTop() != nullptr; });
      tapOn("PROCEED");
    }
    // Drops the events from the prompt, so that the test sees those of the set-up screen.
    events->events.clear();
    return waitForPushedSetup(*prompt);
  }
};

// The first set-up from the prompt, against the server.
struct FirstSetUp {
  const char* name;
  bool passwordless;
  bool biometric;
  // The fields inside "modeupdate", which oneUpdate wraps before the comparison.
  nlohmann::json sent;
};

// gtest finds this by argument lookup and prints the case's name in failure messages.
void PrintTo(const FirstSetUp& each, std::ostream* out) { *out << each.name; }

class FirstSetUpTest : public SetupTest, public ::testing::WithParamInterface<FirstSetUp> {};

TEST_P(FirstSetUpTest, SendsTheChoiceStoresItAsPrimaryAndFlipsToTheTabShell) {
  const auto& param = GetParam();
  // The flag starts out false, so finding it true at the end proves that saving set it.
  editAccount(kKuid, [](keyvant::PVUser& user) { user.setIsPrimary(false); });
  const auto setup = setupFromPrompt(param.passwordless, param.biometric);
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->title(), "Set up MFA");
  EXPECT_TRUE(setup->switchPasswordless.lock()->isHidden());
  EXPECT_TRUE(setup->buttonPreference.lock()->isHidden());
  EXPECT_EQ(setup->buttonEnableMfa.lock()->currentTitle(), "Enable MFA");
  EXPECT_EQ(imageName(setup->imagePasswordless), param.passwordless ? "passwordless_setup" : "password_setup");
  EXPECT_EQ(imageName(setup->imagePrefMode), "push_notifications_setup");
  EXPECT_EQ(setup->titleBiometric.lock()->text(), "Verify with Face ID");
  // Without biometrics the row stays visible but dimmed to 0.3.
  EXPECT_EQ(setup->titleBiometric.lock()->alpha(), param.biometric ? 1.0 : 0.3);
  EXPECT_EQ(setup->imageBiometric.lock()->alpha(), param.biometric ? 1.0 : 0.3);

  tapOn("Enable MFA");
  ASSERT_TRUE(waitForTabShell());
  EXPECT_EQ(modeUpdates(), oneUpdate(param.sent));
  const auto account = stored(kKuid);
  EXPECT_EQ(account->isPasswordless, param.passwordless);
  EXPECT_EQ(account->modePref, 0);
  EXPECT_EQ(account->isBiometric, param.biometric);
  EXPECT_TRUE(account->isPrimary());
  EXPECT_FALSE(account->isRecovery);
  EXPECT_TRUE(flippedTheWindow());
  EXPECT_EQ(events->events, std::vector<int>{raw(Event::UPDATE_AUTHENTICATION_SAVE_CLICKED)});
}

// In these cases mode is 2 for passwordless and 1 for password, and bio_type is 2 with Face ID and
// 0 when the owner check was cancelled. mode_pref stays 0, push, since this route hides the mode
// button.
INSTANTIATE_TEST_SUITE_P(
    Choices, FirstSetUpTest,
    ::testing::Values(FirstSetUp{"PasswordlessFaceID", true, true, {{"mode", 2}, {"mode_pref", 0}, {"bio_type", 2}}},
                      FirstSetUp{"PasswordFaceID", false, true, {{"mode", 1}, {"mode_pref", 0}, {"bio_type", 2}}},
                      FirstSetUp{"PasswordlessWithoutBiometrics",
                                 true,
                                 false,
                                 {{"mode", 2}, {"mode_pref", 0}, {"bio_type", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the user changes on home's set-up screen, and whether "SAVE" shows after it.
struct Difference {
  const char* name;
  // Outlets tapped in this order; naming a switch twice puts it back where it started.
  std::vector<std::string> taps;
  // A row picked in the chooser afterwards.
  std::optional<int> chosenRow = std::nullopt;
  // Points the current account at an id with no record after the screen has opened, so the
  // controls are already filled but there is nothing to compare them with.
  bool withoutAccount = false;
  bool shown = true;
};

void PrintTo(const Difference& each, std::ostream* out) { *out << each.name; }

class SaveButtonTest : public SetupTest, public ::testing::WithParamInterface<Difference> {};

TEST_P(SaveButtonTest, ShowsOnlyWhileTheControlsDifferFromTheRecord) {
  const auto& param = GetParam();
  // The starting point for all cases: passwordless on, biometrics off, scan QR preferred.
  store({.passwordless = true, .biometric = false, .modePref = 1});
  const auto setup = openSetupFromHome();
  EXPECT_FALSE(saveShown(*setup));
  if (param.withoutAccount) keyvant::PVUserHandler::shared()->setCurrentUserKuid("no-such-account");
  for (const auto& control : param.taps) {
    tapOn(control);
    // The owner check answers later, so the test waits for it before reading the button.
    if (control == "switchBiometric") pumpUntil([&] { return setup->isBioVerifiedOnce; });
  }
  if (param.chosenRow) choose(*param.chosenRow);
  EXPECT_EQ(saveShown(*setup), param.shown);
}

// The button follows the difference from the record, not the fact that something was touched. Two
// taps on the switch restore the stored value, and row 1 equals the stored mode, so both cases
// leave it hidden; row 2 differs and shows it. In NoAccount the two taps cancel out as well, yet
// the button shows, because no record matches.
INSTANTIATE_TEST_SUITE_P(
    Changes, SaveButtonTest,
    ::testing::Values(Difference{"Passwordless", {"switchPasswordless"}},
                      Difference{"PasswordlessTwice", {"switchPasswordless", "switchPasswordless"}, {}, false, false},
                      Difference{"Biometric", {"switchBiometric"}},
                      Difference{"OtherMode", {}, 2},
                      Difference{"SameMode", {}, 1, false, false},
                      Difference{"NoAccount", {"switchPasswordless", "switchPasswordless"}, {}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupTest, UpdateModeShowsTheRecord) {
  // Each value differs from the defaults in Stored, so what the screen shows must come from the
  // record.
  store({.passwordless = true, .biometric = true, .modePref = 2});
  const auto setup = openSetupFromHome();
  EXPECT_EQ(setup->title(), "Update authentication");
  EXPECT_TRUE(switchOn(setup->switchPasswordless));
  EXPECT_TRUE(switchOn(setup->switchBiometric));
  EXPECT_EQ(setup->buttonPreference.lock()->currentTitle(), "Time-based OTP");
  EXPECT_EQ(imageName(setup->imagePrefMode), "totp_setup");
  EXPECT_EQ(imageName(setup->imagePasswordless), "passwordless_setup");
  EXPECT_EQ(setup->buttonEnableMfa.lock()->currentTitle(), "SAVE");
  EXPECT_TRUE(setup->buttonClose.lock()->isEnabled());
  EXPECT_FALSE(setup->buttonBack.lock()->isEnabled());
}

TEST_F(SetupTest, TheBiometricSwitchIsCheckedOncePerScreenAndTurnedBackWhenTheCheckFails) {
  const auto setup = openSetupFromHome();
  setPhone([](auto& phone) { phone.ownerCheckAnswer = OwnerCheckAnswer::deny; });
  tapOn("switchBiometric");
  // The refusal arrives after the tap, so the test waits until the screen has turned the switch
  // back. A failed check must leave isBioVerifiedOnce false, or the next attempt would skip the
  // check.
  pumpUntil([&] { return !switchOn(setup->switchBiometric); });
  EXPECT_FALSE(switchOn(setup->switchBiometric));
  EXPECT_FALSE(setup->isBioVerifiedOnce);

  setPhone([](auto& phone) { phone.ownerCheckAnswer = OwnerCheckAnswer::allow; });
  tapOn("switchBiometric");
  pumpUntil([&] { return setup->isBioVerifiedOnce; });
  EXPECT_TRUE(switchOn(setup->switchBiometric));
  EXPECT_TRUE(setup->isBioVerifiedOnce);

  // A third check would wait for the owner; none is asked.
  setPhone([](auto& phone) { phone.ownerCheckAnswer = std::nullopt; });
  // The first tap turns the switch off and the second turns it on again. Turning it on is what
  // would ask the owner, but the earlier success still counts on this screen.
  tapOn("switchBiometric");
  tapOn("switchBiometric");
  EXPECT_FALSE(platform::auth::OwnerCheckPrompt::shared().isShowing());
  EXPECT_TRUE(switchOn(setup->switchBiometric));
  // One event for each of the four taps, the refused one included. The screen's own turning back
  // of the switch adds none.
  EXPECT_EQ(events->events, std::vector<int>(4, raw(Event::UPDATE_AUTHENTICATION_FINGERPRINT_TOGGLE_CLICKED)));
}

// A row of the chooser and what the screen makes of it.
struct ChosenRow {
  int row;
  keyvant::MFAModes mode;
  const char* title;
  const char* image;
  // Is nullopt for a row that must record no event.
  std::optional<Event> event;
};

class ChosenRowTest : public SetupTest, public ::testing::WithParamInterface<ChosenRow> {};

TEST_P(ChosenRowTest, BecomesTheModeWithItsTitleImageAndEvent) {
  const auto setup = openSetupFromHome();
  const auto chooser = std::make_shared<keyvant::PVSelectModeViewController>();
  // The chooser is really presented, so the test can see that handling the choice also closes it.
  presentedOverRoot()->present(chooser, false);
  drainMain();
  events->events.clear();
  // Called directly instead of through a tap, since -1 stands for no row and cannot be tapped.
  setup->didSelectOptions(chooser, GetParam().row);
  drainMain();
  EXPECT_EQ(chooser->presentingViewController(), nullptr);
  EXPECT_EQ(setup->mode, GetParam().mode);
  EXPECT_EQ(setup->buttonPreference.lock()->currentTitle(), GetParam().title);
  EXPECT_EQ(imageName(setup->imagePrefMode), GetParam().image);
  EXPECT_EQ(events->events,
            GetParam().event ? std::vector<int>{raw(*GetParam().event)} : std::vector<int>{});
}

// Row -1 gives the mode None and no event, yet shows the title and image of push. Row 7 lies
// beyond the three known modes and falls back to push, event included. Test names use the case's
// index, because a minus sign is not allowed in a gtest name: "Row0" is row -1 and "Row4" is row
// 7.
INSTANTIATE_TEST_SUITE_P(
    Rows, ChosenRowTest,
    ::testing::Values(
        ChosenRow{-1, keyvant::MFAModes::None, "Push Notification", "push_notifications_setup", std::nullopt},
        ChosenRow{0, keyvant::MFAModes::Push, "Push Notification", "push_notifications_setup",
                  Event::POPULAR_PREFERRED_MODE_PUSH},
        ChosenRow{1, keyvant::MFAModes::ScanQR, "Scan QR", "scanqr_setup", Event::POPULAR_PREFERRED_MODE_SCAN_QR},
        ChosenRow{2, keyvant::MFAModes::TOTP, "Time-based OTP", "totp_setup", Event::POPULAR_PREFERRED_MODE_TOTP},
        ChosenRow{7, keyvant::MFAModes::Push, "Push Notification", "push_notifications_setup",
                  Event::POPULAR_PREFERRED_MODE_PUSH}),
    [](const auto& info) { return "Row" + std::to_string(info.index); });

TEST_F(SetupTest, SavingFromHomeSendsStoresPostsUpdateHomeOnceAndCloses) {
  store({.passwordless = false, .biometric = false, .modePref = 0});
  // Counts notifications, so a second "updateHome" for the same save would be noticed.
  int updates = 0;
  const auto observation = platform::NotificationCenter::defaultCenter().addObserver(
      "updateHome", nullptr, [&updates](const auto&...) { ++updates; });
  openSetupFromHome();
  tapOn("switchPasswordless");
  choose(1);
  tapOn("SAVE");
  pumpUntil([&] { return presentedOverRoot() == nullptr; });

  // The tap changes mode from 1 to 2 and row 1 sets mode_pref to 1, while the untouched biometric
  // switch stays at bio_type 0. Both changes go out in a single request.
  EXPECT_EQ(modeUpdates(), oneUpdate({{"mode", 2}, {"mode_pref", 1}, {"bio_type", 0}}));
  const auto account = stored(kKuid);
  EXPECT_TRUE(account->isPasswordless);
  EXPECT_EQ(account->modePref, 1);
  EXPECT_FALSE(account->isBiometric);
  // The account signed in as not primary, and a save over a stored mode leaves that alone.
  // Contrast the next test, where the stored mode is -1.
  EXPECT_FALSE(account->isPrimary());
  EXPECT_EQ(updates, 1);
  // The order matters here: switch, mode button, chosen row, save.
  EXPECT_EQ(events->events,
            (std::vector<int>{raw(Event::UPDATE_AUTHENTICATION_PASSWORDLESS_TOGGLE_CLICKED),
                              raw(Event::UPDATE_AUTHENTICATION_PREFERRED_BUTTON_CLICKED),
                              raw(Event::POPULAR_PREFERRED_MODE_SCAN_QR), raw(Event::UPDATE_AUTHENTICATION_SAVE_CLICKED)}));
}

TEST_F(SetupTest, NoModeChosenIsSentAsNoneAndMakesThePhonePrimary) {
  store({.passwordless = false, .biometric = false, .modePref = -1});
  editAccount(kKuid, [](keyvant::PVUser& user) { user.setIsPrimary(false); });
  openSetupFromHome();
  // Confirming without a row keeps the mode at none, so mode_pref goes out as -1 and is not
  // replaced by push, although push is what the screen displays for it.
  choose(std::nullopt);
  // With the mode unchanged, the controls would equal the record and "SAVE" would stay hidden;
  // this tap creates the difference that brings it up.
  tapOn("switchPasswordless");
  tapOn("SAVE");
  pumpUntil([&] { return presentedOverRoot() == nullptr; });
  EXPECT_EQ(modeUpdates(), oneUpdate({{"mode", 2}, {"mode_pref", -1}, {"bio_type", 0}}));
  EXPECT_EQ(stored(kKuid)->modePref, -1);
  EXPECT_TRUE(stored(kKuid)->isPrimary());
}

TEST_F(SetupTest, ARefusedModeShowsTheServersMessageAndStoresNothing) {
  store({.passwordless = false, .biometric = false, .modePref = 0});
  refuseModeUpdates();
  const auto setup = openSetupFromHome();
  tapOn("switchPasswordless");
  tapOn("SAVE");
  const auto alert = waitForPresentedAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->message(), "Mode not allowed");
  // The record keeps its old value, while the switch keeps the user's choice and the screen stays
  // on top, so the save can be tried again.
  EXPECT_FALSE(stored(kKuid)->isPasswordless);
  EXPECT_TRUE(switchOn(setup->switchPasswordless));
  EXPECT_EQ(setup->navigationController()->topViewController(), setup);
}

TEST_F(SetupTest, CloseSendsAndStoresNothing) {
  store({.passwordless = false, .biometric = false, .modePref = 0});
  const auto setup = openSetupFromHome();
  // Makes an unsaved change, so the test can tell that closing discards it. The event from this
  // tap is cleared on the next line.
  tapOn("switchPasswordless");
  events->events.clear();
  ASSERT_TRUE(testsupport::tapByName(*setup->buttonClose.lock()).succeeded());
  pumpUntil([&] { return presentedOverRoot() == nullptr; });
  EXPECT_EQ(presentedOverRoot(), nullptr);
  EXPECT_TRUE(modeUpdates().empty());
  EXPECT_FALSE(stored(kKuid)->isPasswordless);
  EXPECT_EQ(events->events, std::vector<int>{raw(Event::UPDATE_AUTHENTICATION_CLOSE_ICON_CLICKED)});
}

TEST_F(SetupTest, EachIconBackgroundGetsTheSameFadingGradient) {
  const auto setup = openSetupFromHome();
  // The bounds of the first background serve as the expected frame for all three, so the test also
  // requires them to be equal in size.
  const auto size = setup->viewPasswordIconBG.lock()->bounds();
  for (const auto& background : {setup->viewPasswordIconBG, setup->viewDefaultModeBG, setup->viewBiometricLogoBG}) {
    const auto& layers = background.lock()->layer().sublayers();
    // Exactly one sublayer: a gradient added again on a later layout pass would fail here.
    ASSERT_EQ(layers.size(), 1u);
    const auto gradient = std::dynamic_pointer_cast<ui::GradientLayer>(layers.front());
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->colors, (std::vector<ui::Color>{ui::Color::white().withAlphaComponent(0.1), ui::Color::clear()}));
    // Start and end share y = 1, so the color fades from left to right, from white at a tenth of
    // full opacity to clear.
    EXPECT_EQ(gradient->startPoint, (ui::Point{0, 1}));
    EXPECT_EQ(gradient->endPoint, (ui::Point{1, 1}));
    EXPECT_EQ(gradient->frame, size);
  }
}

}  // namespace
}  // namespace mfasetuptest
