/*
 * Checks the settings screen a guest sees: its texts, its one table row, its buttons and what an
 * iPad does to its container. The fixture first puts an empty controller in place of the browser
 * sign-in scene, then open() makes the screen the root of a navigation stack shown in the window.
 * Tests act through screen or call the controller directly, then read its weak outlets, the
 * analytics record or the controller it presents. Presentations and pushes arrive later, so tests
 * pump, drain or settle before looking.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/PVGuestSettingsViewController.h"
#include "app/PVPopUpAlertController.h"
#include "app/PVSettingsTableViewCell.h"
#include "app/UIStoryboardExtension.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "app/ViewEmbedder.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/TableView.h"
#include "tests/app/settings/SettingsFixture.h"

namespace settingstest {
namespace {

namespace ui = platform::ui;
using keyvant::PVGuestSettingsViewController;

// A type of its own, so a dynamic cast can tell that the sign-in scene was presented and not some
// other controller, such as the pop-up.
class GuestSignInStart : public ui::ViewController {};

class GuestSettingsTest : public SettingsFixture {
 protected:
  // The browser sign-in stands for itself here.
  GuestSettingsTest() {
    // Registered under both names, so the scene is found whichever of the two storyboards the app
    // looks in.
    for (const auto* storyboard : {"Main", "PVIPad"}) {
      ui::StoryboardRegistry::shared().registerScene(storyboard, "PVLoginSafariViewController_N",
                                                     [](const ui::Storyboard&) { return std::make_shared<GuestSignInStart>(); });
    }
  }
  // The settings screen is the root of the stack, so topViewController() is the returned
  // controller until something is pushed.
  std::shared_ptr<PVGuestSettingsViewController> open() {
    auto settings =
        keyvant::UIStoryboardExtension::instantiate<PVGuestSettingsViewController>("PVGuestSettingsViewController");
    stack = ui::NavigationController::withRootViewController(settings);
    showRoot(stack);
    return settings;
  }
  // Null until open() has run; tests that look for a push read it afterwards.
  std::shared_ptr<ui::NavigationController> stack;
};

TEST_F(GuestSettingsTest, TheHeaderShowsTheGuestAndTheVersionLine) {
  // Set before the screen opens, because its label is filled from these two: 3.0 and 7 read as
  // 3.0(7).
  useAppVersion("3.0", "7");
  const auto guest = open();
  EXPECT_EQ(guest->labelUserName.lock()->text(), "Guest user");
  EXPECT_EQ(guest->labelAppVersion.lock()->text(), "Version 3.0(7) (MDM)");
  auto& table = *guest->tableSettingsOPtions.lock();
  ASSERT_EQ(guest->numberOfSections(table), 1);
  ASSERT_EQ(guest->numberOfRows(table, 0), 1);
  const auto cell = std::dynamic_pointer_cast<keyvant::PVSettingsTableViewCell>(guest->cellForRow(table, {0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->titleLabel.lock()->text(), "Feedback");
  // A lone row is both the first and the last of its section, so it rounds the top and the bottom
  // corners.
  EXPECT_EQ(cell->contentView()->layer().maskedCorners, ui::kAllCorners);
}

TEST_F(GuestSettingsTest, TheFeedbackRowRecordsItsEventAndOpensTheForm) {
  const auto guest = open();
  // Drops what opening the screen recorded, so the exact comparison below sees the tap's event
  // alone.
  analytics->events.clear();
  ASSERT_TRUE(screen.tapRow({0, 0}));
  EXPECT_EQ(analytics->events, std::vector<int>{24});
  EXPECT_EQ(analytics->calls.back(), "showFeedback");
  EXPECT_FALSE(guest->tableSettingsOPtions.lock()->indexPathForSelectedRow());
}

TEST_F(GuestSettingsTest, AddAccountWithAPushTokenStartsTheSignIn) {
  const auto guest = open();
  ASSERT_TRUE(screen.tap(ui::ViewQuery::outlet("buttonAddAccount")));
  // The sign-in is not presented within the tap itself, so the main loop runs until a controller
  // appears.
  ASSERT_TRUE(pumpUntil([&] { return guest->presentedViewController() != nullptr; }));
  EXPECT_TRUE(std::dynamic_pointer_cast<GuestSignInStart>(guest->presentedViewController()));
}

// The sign-up button does nothing: a person is not shown an empty spot to tap.
TEST_F(GuestSettingsTest, TheSignUpButtonIsOutOfSight) {
  open();
  EXPECT_FALSE(screen.find(ui::ViewQuery::identifier("buttonSignup")));
  EXPECT_FALSE(screen.tap(ui::ViewQuery::identifier("buttonSignup")));
  // Finding the other button shows the screen is really up, so the misses above are not those of
  // an empty window.
  EXPECT_TRUE(screen.find(ui::ViewQuery::title("Add account")));
}

TEST_F(GuestSettingsTest, AddAccountWithoutAPushTokenOnlyExplains) {
  // Removed before the screen opens; the token's absence is what turns the same tap from the
  // sign-in to the pop-up.
  keyvant::KVKeyChainWrapper::removeItemForKey("DeviceToken", servicestest::kConfiguration.bundleService(),
                                               servicestest::kConfiguration.extnGroup());
  const auto guest = open();
  ASSERT_TRUE(screen.tap(ui::ViewQuery::outlet("buttonAddAccount")));
  drainMain();
  const auto popUp = std::dynamic_pointer_cast<keyvant::PVPopUpAlertController>(guest->presentedViewController());
  ASSERT_TRUE(popUp);
  EXPECT_FALSE(popUp->titleString);
  EXPECT_EQ(popUp->subTitleString,
            "Oops! We could not connect to the notification server.  Check your network connectivity.");
  EXPECT_EQ(popUp->primaryActionTitle, "OK");
  EXPECT_FALSE(popUp->secondaryActionTitle);
  EXPECT_FALSE(popUp->image);
}

TEST_F(GuestSettingsTest, EditProfileRecordsItsEventAndPushesTheForm) {
  const auto guest = open();
  analytics->events.clear();
  // Called directly with the button as sender, since a hidden button cannot be tapped through the
  // window.
  guest->editProfile(*guest->buttonSignup.lock());
  settle();
  EXPECT_EQ(analytics->events, std::vector<int>{18});
  EXPECT_NE(stack->topViewController(), guest);
}

TEST_F(GuestSettingsTest, AnIpadEmptiesTheContainer) {
  for (const auto idiom : {ui::UserInterfaceIdiom::phone, ui::UserInterfaceIdiom::pad}) {
    // A copy is changed and handed back; editing it alone would leave the application's device as
    // it was.
    auto device = ui::Application::shared().device();
    device.idiom = idiom;
    ui::Application::shared().setDevice(device);
    auto guest = std::make_shared<PVGuestSettingsViewController>();
    guest->loadViewIfNeeded();
    guest->containerView.lock()->addSubview(std::make_shared<ui::View>());
    // loadViewIfNeeded() has already loaded the view once, with the container still without the
    // extra subview. Running viewDidLoad() again shows what it does to a filled container: one
    // subview stays on a phone, none on a pad.
    guest->viewDidLoad();
    EXPECT_EQ(guest->containerView.lock()->subviews().size(), idiom == ui::UserInterfaceIdiom::pad ? 0u : 1u);
  }
}

}  // namespace
}  // namespace settingstest
