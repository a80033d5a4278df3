/*
 * Drives the settings tab in process, with the app's analytics replaced by a recorder. Account
 * 1001 is signed in before each test body; the test then changes accounts, defaults, device idiom
 * or server replies, and opens the screen. Taps go through the screen driver, and the results are
 * read from the controllers, the recorded events and calls, and the saved accounts. Work that a
 * tap starts has to be settled, or the main queue drained, before its result is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/MultiUserUtil/PVUser.h"
#include "app/PVAccountChooserViewController.h"
#include "app/PVDIYContainerViewController.h"
#include "app/PVPrivacyViewController.h"
#include "app/ViewController.h"
#include "app/PVSettingsTableViewCell.h"
#include "app/PVSettingsViewController.h"
#include "app/PVTabBarController.h"
#include "app/UIStoryboardExtension.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CoachMarksController.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tests/app/settings/SettingsFixture.h"

namespace settingstest {
namespace {

namespace ui = platform::ui;
using keyvant::PVSettingsViewController;

class SettingsHomeTest : public SettingsFixture {
 protected:
  // Runs before each test body, so open() finds a signed-in account and tests that need a second
  // one add it themselves.
  SettingsHomeTest() { signInAccount("1001"); }

  // The settings tab as the root of its navigation stack, shown in the window.
  std::shared_ptr<PVSettingsViewController> open() {
    // The controller comes from the storyboard and the stack is kept in the fixture, because
    // several tests compare its top controller with the one returned here.
    auto settings = keyvant::UIStoryboardExtension::instantiate<PVSettingsViewController>("PVSettingsViewController");
    stack = ui::NavigationController::withRootViewController(settings);
    showRoot(stack);
    return settings;
  }
  // The application's device is copied, changed and set back, so its other properties stay as they
  // were. The tests call this before open(), so that the screen loads under the new idiom.
  static void useIdiom(ui::UserInterfaceIdiom idiom) {
    auto device = ui::Application::shared().device();
    device.idiom = idiom;
    ui::Application::shared().setDevice(device);
  }
  // A label without text reads as "?", which shows up in the failed comparison. The label itself
  // must still be alive, since the locked pointer is used unchecked.
  static std::string text(const std::weak_ptr<ui::Label>& label) { return label.lock()->text().value_or("?"); }
  // Keeps the recorded events from 15 to 28, both included, in the order they came. Others are
  // dropped: 104, which the passcode switch records, does not count here, so tests can compare the
  // whole list.
  std::vector<int> settingsEvents() const {
    std::vector<int> settings;
    for (const int event : analytics->events) {
      if (event >= 15 && event <= 28) settings.push_back(event);
    }
    return settings;
  }

  // Null until open() runs; a test that shows another root must not use it.
  std::shared_ptr<ui::NavigationController> stack;
};

// One expected row. The corner mask is compared only when the radius is above zero, so a middle
// row states 0 for both.
struct SettingsRowCase {
  int section, row;
  const char* title;
  const char* icon;
  unsigned corners;
  double radius;
};

// The first row of a card rounds its top corners and the last its bottom ones. The sign-out row is
// both first and last in its section, so it expects the two masks combined.
TEST_F(SettingsHomeTest, TheRowsAreThreeCardsWithTheirTitlesIconsAndCorners) {
  const auto settings = open();
  auto& table = *settings->tableSettingsOPtions.lock();
  ASSERT_EQ(settings->numberOfSections(table), 3);
  constexpr unsigned kTop = ui::kMinXMinYCorner | ui::kMaxXMinYCorner;
  constexpr unsigned kBottom = ui::kMinXMaxYCorner | ui::kMaxXMaxYCorner;
  const SettingsRowCase rows[] = {
      {0, 0, "Security", "settings_security", kTop, 20},
      {0, 1, "Privacy", "settings_privacy", 0, 0},
      {0, 2, "Recovery", "settings_recovery", kBottom, 20},
      {1, 0, "Feedback", "settings_feedback", kTop, 20},
      {1, 1, "Take the tour", "settings_tour", kBottom, 20},
      {2, 0, "Sign out", "settings_logout", kTop | kBottom, 20},
  };
  EXPECT_EQ(settings->numberOfRows(table, 0), 3);
  EXPECT_EQ(settings->numberOfRows(table, 1), 2);
  EXPECT_EQ(settings->numberOfRows(table, 2), 1);
  for (const auto& each : rows) {
    SCOPED_TRACE(each.title);
    const auto cell = std::dynamic_pointer_cast<keyvant::PVSettingsTableViewCell>(
        settings->cellForRow(table, {each.section, each.row}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel.lock()->text(), each.title);
    EXPECT_EQ(settings->arrayRows[each.section][each.row].imageName, each.icon);
    EXPECT_EQ(cell->contentView()->layer().cornerRadius, each.radius);
    // With a radius of zero no corner is drawn round, whatever the mask says, so the mask is left
    // unchecked.
    if (each.radius > 0) {
      EXPECT_EQ(cell->contentView()->layer().maskedCorners, each.corners);
    }
    EXPECT_EQ(settings->heightForRow(table, {each.section, each.row}), 70);
  }
  EXPECT_EQ(settings->heightForHeader(table, 1), 16);
  EXPECT_EQ(settings->viewForHeader(table, 1)->backgroundColor(), ui::Color::clear());
}

// The bundle and the account are changed before open(), so the screen loads with them.
TEST_F(SettingsHomeTest, TheHeaderShowsTheAccountAndTheVersionLine) {
  useAppVersion("2.4", "318");
  editAccount("1001", [](keyvant::PVUser& user) { user.userEmail = "one@kelo.test"; });

  const auto settings = open();
  EXPECT_EQ(text(settings->labelAppVersion), "Version 2.4(118) (MDM)");
  EXPECT_EQ(text(settings->labelEmail), "one@kelo.test");
  EXPECT_EQ(text(settings->labelUserName), "Name 1001");
  EXPECT_EQ(settings->buttonAddAccount.lock()->title(), "Add account");

  signInAccount("1002", {}, false);
  // The screen is already on show, so its appearance is repeated by hand to make the button follow
  // the number of accounts: "Add account" with one, "Manage" with two.
  settings->viewDidAppear(false);
  EXPECT_EQ(settings->buttonAddAccount.lock()->title(), "Manage");
}

TEST_F(SettingsHomeTest, AnAccountWithoutAPhotoShowsTheAvatar) {
  // Three ways to have no usable photo: none stored, stored but empty, and bytes that are not an
  // image. Each round opens a new screen, and all three must end on the avatar.
  const std::optional<platform::Data> photos[] = {std::nullopt, platform::Data{},
                                                  platform::dataFromString("<html>not a photo</html>")};
  for (const auto& photo : photos) {
    editAccount("1001", [&](keyvant::PVUser& user) { user.photoData = photo; });
    const auto settings = open();
    drainMain();
    const auto shown = settings->imageUser.lock()->image();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->name(), "avatar");
    EXPECT_EQ(settings->viewimageUser.lock()->layer().cornerRadius, 20);
  }
}

TEST_F(SettingsHomeTest, TheNavigationBarFitsItselfOnTheNextTurnAfterAppearing) {
  const auto settings = open();
  drainMain();
  const auto bar = stack->navigationBar();
  // A frame that is clearly wrong, 100 wide and 90 high, makes the fitting visible. The height
  // must still be 90 right after viewWillAppear, and change only once the main queue has run.
  bar->setFrame({0, 0, 100, 90});
  settings->viewWillAppear(false);
  EXPECT_EQ(bar->frame().height(), 90);
  drainMain();
  EXPECT_EQ(bar->frame(), (ui::Rect{0, 0, stack->view()->bounds().width(), ui::NavigationBar::kHeight}));
}

// Both flags are set before the screen opens, and both must be cleared by that one opening. The
// event list is compared in order, so 16 has to come before 20.
TEST_F(SettingsHomeTest, EachFlagIsConsumedOnceAndChangePasswordComesFirst) {
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(true, PVSettingsViewController::kShowChangePasswordKey);
  defaults.set(true, PVSettingsViewController::kShowRestrictSigninKey);
  open();
  EXPECT_FALSE(defaults.boolForKey(PVSettingsViewController::kShowChangePasswordKey));
  EXPECT_FALSE(defaults.boolForKey(PVSettingsViewController::kShowRestrictSigninKey));
  EXPECT_EQ(settingsEvents(), (std::vector<int>{16, 20}));

  // With the record emptied and the flags now false, a second appearance must add no settings
  // event.
  analytics->events.clear();
  stack->topViewController()->viewDidAppear(false);
  EXPECT_TRUE(settingsEvents().empty());
}

// No idiom is set here, unlike in the iPad tests: the child goes on the navigation stack and
// nothing is embedded.
TEST_F(SettingsHomeTest, APhonePushesTheChildScreenBySegue) {
  const auto settings = open();
  ASSERT_TRUE(screen.tapRow({0, 1}));
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVPrivacyViewController>(stack->topViewController()));
  EXPECT_FALSE(settings->embeddedChild());
  EXPECT_EQ(settingsEvents(), std::vector<int>{21});
}

TEST_F(SettingsHomeTest, AnIpadKeepsOnlyTheLastChildInTheContainer) {
  useIdiom(ui::UserInterfaceIdiom::pad);
  const auto settings = open();
  const auto container = settings->containerView.lock();
  ASSERT_TRUE(container);
  ASSERT_TRUE(screen.tapRow({0, 1}));
  settle();
  // Held weakly on purpose: a shared pointer here would keep the first child alive and the release
  // check below could never succeed.
  const std::weak_ptr<ui::ViewController> first = settings->embeddedChild();
  ASSERT_FALSE(first.expired());
  // Tapping the same row again still builds a new child, so the replacement can be checked without
  // a second kind of screen.
  ASSERT_TRUE(screen.tapRow({0, 1}));
  settle();
  const auto second = settings->embeddedChild();
  ASSERT_TRUE(second);
  EXPECT_TRUE(first.expired()) << "the replaced child is released";
  ASSERT_EQ(container->subviews().size(), 1u);
  EXPECT_EQ(container->subviews().front(), second->view());
  EXPECT_EQ(settings->children().size(), 1u);
  EXPECT_EQ(stack->topViewController(), settings);
}

// Embedded in the narrower container, each screen's switches stay at the end of their lines, where a
// finger reaches them.
TEST_F(SettingsHomeTest, AnIpadsEmbeddedSwitchesTakeATap) {
  useIdiom(ui::UserInterfaceIdiom::pad);
  open();
  ASSERT_TRUE(screen.tapRow({0, 0}));
  settle();
  ASSERT_TRUE(screen.toggleSwitch(ui::ViewQuery::identifier("switchPassCode")));
  EXPECT_EQ(analytics->events.back(), 104);
  settle();
  ASSERT_TRUE(screen.tapRow({0, 1}));
  settle();
  ASSERT_TRUE(screen.toggleSwitch(ui::ViewQuery::identifier("switchCrash")));
  // The recorder writes the bool as a digit, and its crash-report consent starts as false, so one
  // tap on the switch gives ":1".
  EXPECT_EQ(analytics->calls.back(), "setCrashReportStatus:1");
}

// The recorder only notes the call, so no form appears; the test checks that the row reaches the
// SDK and records event 24 alone.
TEST_F(SettingsHomeTest, FeedbackOpensTheSDKForm) {
  open();
  ASSERT_TRUE(screen.tapRow({1, 0}));
  EXPECT_EQ(analytics->calls.back(), "showFeedback");
  EXPECT_EQ(settingsEvents(), std::vector<int>{24});
}

// Uses the whole tab bar instead of open(), because the feature cards are added as a child of the
// tab bar controller, which open() does not create.
TEST_F(SettingsHomeTest, TheTourRowShowsTheFeatureCardsInTourMode) {
  const auto shell = keyvant::UIStoryboardExtension::instantiate<keyvant::PVTabBarController>("PVTabBarController");
  ASSERT_TRUE(shell);
  showRoot(shell);
  waitUntilIdle();
  // Home's first-run tour would cover the settings tab.
  while (screen.tap(ui::ViewQuery::identifier(ui::CoachMarksController::kHintIdentifier))) drainMain();
  shell->setSelectedIndex(3);
  drainMain();
  ASSERT_TRUE(screen.tapRow({1, 1}));
  drainMain();
  std::shared_ptr<keyvant::PVDIYContainerViewController> cards;
  // The cards are looked up by type among the tab bar's children, so the test does not depend on
  // their position.
  for (const auto& child : shell->children())
    if (auto found = std::dynamic_pointer_cast<keyvant::PVDIYContainerViewController>(child)) cards = found;
  ASSERT_TRUE(cards);
  EXPECT_TRUE(cards->isTour);
  EXPECT_TRUE(cards->buttonMinimise.lock()->isHidden());
  EXPECT_TRUE(defaultsFlag("Coach_Migration_Tour"));
}

// Signing out leads to the chooser while an account remains, else to the signed-out start.
class SettingsSignOutTest : public SettingsHomeTest, public ::testing::WithParamInterface<bool> {};

// Runs once with a second account and once without. With it, 1001 is signed in again after 1002,
// and the list left over, 1002 alone, shows that 1001 was the one signed out.
TEST_P(SettingsSignOutTest, EndsOnTheChooserOrTheStart) {
  const bool another = GetParam();
  if (another) signInAccount("1002", {}, false);
  signInAccount("1001");
  open();
  ASSERT_TRUE(screen.tapRow({2, 0}));
  // The row only asks; the sign-out starts with the capitalised button of the confirmation.
  ASSERT_TRUE(screen.tap(ui::ViewQuery::title("SIGN OUT")));
  if (another) {
    EXPECT_TRUE(waitForRoot<keyvant::PVAccountChooserViewController>());
    EXPECT_EQ(savedKuids(), std::vector<std::string>{"1002"});
  } else {
    EXPECT_TRUE(waitForRoot<keyvant::ViewController>());
    EXPECT_TRUE(savedKuids().empty());
  }
  EXPECT_EQ(settingsEvents(), std::vector<int>{19});
}

INSTANTIATE_TEST_SUITE_P(Accounts, SettingsSignOutTest, ::testing::Bool());

TEST_F(SettingsHomeTest, AFailedSignOutStaysWithAnErrorToast) {
  // The failure is set up before the tap, so the logout request meets it. The account must then
  // stay saved and the settings stay on top, with the server's own message in the toast.
  failOnServer("POST", signouttest::kSelf + "/device/dt-1001/logout", 500, "Server down");
  const auto settings = open();
  ASSERT_TRUE(screen.tapRow({2, 0}));
  ASSERT_TRUE(screen.tap(ui::ViewQuery::title("SIGN OUT")));
  settle();
  EXPECT_EQ(stack->topViewController(), settings);
  EXPECT_EQ(savedKuids(), std::vector<std::string>{"1001"});
  EXPECT_TRUE(toastShows("Server down"));
}

}  // namespace
}  // namespace settingstest
