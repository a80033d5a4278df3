/*
 * Taps through the guest landing screen and the tab coach marks, then checks what is presented
 * over the root and what is stored. The landing cases are table rows: each sets up the push token,
 * the registration and the permission answer, then tries both buttons in one test, so the state is
 * arranged and cleared inside the loop. The coach tests present their screen over a bare root and
 * read the defaults flags before and after the tap that closes it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/PVGuestSigninViewController.h"
#include "app/PVGuestTabBarController.h"
#include "app/PVPopUpAlertController.h"
#include "app/PVTabCoachViewController.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoryboardRegistry.h"
#include "tests/app/shells/ShellsFixture.h"

namespace shellstest {
namespace {

namespace ui = platform::ui;
using ui::ViewQuery;

constexpr const char* kGuestLandingSignInScene = "PVLoginSafariViewController_N";

class GuestLandingTest : public ShellsFixture {
 protected:
  // Registers a bare view controller for the sign-in scene under both storyboard names, so
  // presenting it needs none of the sign-in screen's own set-up. The table test recognises it by
  // its storyboard identifier alone.
  GuestLandingTest() {
    for (const auto* storyboard : {"Main", "PVIPad"}) {
      ui::StoryboardRegistry::shared().registerScene(storyboard, kGuestLandingSignInScene, [](const ui::Storyboard&) {
        return std::make_shared<ui::ViewController>();
      });
    }
  }
  // An expired label and a label without text both read as an empty string, so a comparison fails
  // instead of dereferencing null.
  static std::string textOf(const std::shared_ptr<ui::Label>& label) {
    return label && label->text() ? *label->text() : "";
  }
  // Null when nothing is presented and also when the presented controller is something other than
  // a pop-up.
  std::shared_ptr<keyvant::PVPopUpAlertController> popUp() const {
    return std::dynamic_pointer_cast<keyvant::PVPopUpAlertController>(presentedOverRoot());
  }
};

// tokenStored uses the keychain as the fixture left it. The other two remove the DeviceToken item,
// and registeredWithoutToken first hands the application a token, so registration has happened
// although the keychain holds none.
enum class GuestLandingPush { tokenStored, registeredWithoutToken, neverRegistered };

struct GuestLandingCase {
  const char* name;
  GuestLandingPush push;
  bool userAllows;
  bool signInPresented;
  // An empty optional is compared as an empty title. Rows that expect the sign-in scene do not
  // read this field or the button.
  std::optional<std::string> popUpTitle;
  std::string primaryButton;
};

class GuestLandingTable : public GuestLandingTest, public ::testing::WithParamInterface<GuestLandingCase> {};

TEST_P(GuestLandingTable, BothButtonsSignInOnlyWithAPushTokenAndPermission) {
  const auto& row = GetParam();
  for (const char* button : {"Sign in", "Create a Kelo account"}) {
    SCOPED_TRACE(button);
    // Registration comes before the removal below. In the other order, handling the token could
    // put the keychain item back and the row would test a stored token.
    if (row.push == GuestLandingPush::registeredWithoutToken) {
      installApp();
      ui::Application::shared().handleDeviceToken(platform::dataFromString("token"));
    }
    if (row.push != GuestLandingPush::tokenStored) {
      keyvant::KVKeyChainWrapper::removeItemForKey("DeviceToken", servicestest::kConfiguration.bundleService(),
                                                   servicestest::kConfiguration.extnGroup());
    }
    // Permission starts undecided on each pass, with userAllows as the answer waiting for the
    // request.
    platform::device::DeviceProfile::update([&](auto& phone) {
      phone.notifications = {platform::device::PermissionStatus::notDetermined, row.userAllows};
    });
    // The guest shell's home tab is the landing screen.
    const auto shell = scene<keyvant::PVGuestTabBarController>("PVGuestTabBarController");
    ASSERT_TRUE(shell);
    showRoot(shell);
    shell->setSelectedIndex(0);
    const auto tab = std::dynamic_pointer_cast<ui::NavigationController>(shell->viewControllers().at(0));
    ASSERT_TRUE(tab);
    ASSERT_TRUE(std::dynamic_pointer_cast<keyvant::PVGuestSigninViewController>(tab->viewControllers().front()));

    ASSERT_TRUE(driver.tap(ViewQuery::title(button)));
    // The controller may appear after the tap has returned. The result of the wait is not used,
    // because the assertion below fails if nothing came up.
    pumpUntil([this] { return presentedOverRoot() != nullptr; });
    const auto presented = presentedOverRoot();
    ASSERT_TRUE(presented);
    if (row.signInPresented) {
      EXPECT_EQ(presented->storyboardIdentifier(), kGuestLandingSignInScene);
    } else {
      const auto shown = popUp();
      ASSERT_TRUE(shown);
      EXPECT_EQ(textOf(shown->labelTitle.lock()), row.popUpTitle.value_or(""));
      EXPECT_EQ(shown->button1.lock()->title(), row.primaryButton);
    }
    // The second button runs in the same fixture, so the first pass must leave nothing presented
    // and no notification state behind; otherwise the next wait would end at once on the old
    // controller.
    presented->dismiss(false);
    drainMain();
    platform::notifications::UserNotificationCenter::current().reset();
  }
}

// The last two rows both allow notifications and both lack the stored token, so registration alone
// separates them: the registered one gets the titled pop-up with Settings, the other an untitled
// one with OK.
INSTANTIATE_TEST_SUITE_P(
    GuestLanding, GuestLandingTable,
    ::testing::Values(
        GuestLandingCase{"TokenAndPermission", GuestLandingPush::tokenStored, true, true, std::nullopt, ""},
        GuestLandingCase{"TokenPermissionRefused", GuestLandingPush::tokenStored, false, false,
                         std::string("Push Notifications Disabled"), "Settings"},
        GuestLandingCase{"RegisteredWithoutToken", GuestLandingPush::registeredWithoutToken, true, false,
                         std::string("Push Notifications Disabled"), "Settings"},
        GuestLandingCase{"NeverRegistered", GuestLandingPush::neverRegistered, true, false, std::nullopt, "OK"}),
    [](const auto& info) { return std::string(info.param.name); });

// The tab coach marks.

class TabCoachTest : public ShellsFixture {
 protected:
  // The variant is chosen before presenting, so the screen comes up with showTapCoach already set.
  std::shared_ptr<keyvant::PVTabCoachViewController> presentCoach(bool tapVariant) {
    auto root = std::make_shared<ui::ViewController>();
    showRoot(root);
    auto coach = scene<keyvant::PVTabCoachViewController>("PVTabCoachViewController");
    coach->showTapCoach = tapVariant;
    root->present(coach, false);
    drainMain();
    return coach;
  }
};

TEST_F(TabCoachTest, EachVariantShowsItsOwnGroupAndNotesItWasShown) {
  struct Case {
    bool tapVariant;
    const char* flag;
    const char* otherFlag;
  };
  for (const auto& row : {Case{false, "swipeCoachMarksShown", "tapIconCoachMarksShown"},
                          Case{true, "tapIconCoachMarksShown", "swipeCoachMarksShown"}}) {
    SCOPED_TRACE(row.flag);
    const auto coach = presentCoach(row.tapVariant);
    ASSERT_TRUE(coach->tapCoachImages && coach->swipeCoachImages);
    for (const auto& image : *coach->tapCoachImages) EXPECT_EQ(image->isHidden(), !row.tapVariant);
    for (const auto& image : *coach->swipeCoachImages) EXPECT_EQ(image->isHidden(), row.tapVariant);
    EXPECT_EQ(coach->labelTapCoach.lock()->isHidden(), !row.tapVariant);
    EXPECT_EQ(coach->labelSwipeCoach.lock()->isHidden(), row.tapVariant);
    // Showing the marks does not set the flag; the tap that closes them does.
    EXPECT_FALSE(defaultsFlag(row.flag));

    ASSERT_TRUE(driver.tap(coach->view()));
    EXPECT_TRUE(defaultsFlag(row.flag));
    EXPECT_FALSE(defaultsFlag(row.otherFlag));
    EXPECT_FALSE(presentedOverRoot()) << "closed at once, without animation";
    // The next pass expects this flag to be unset, as its otherFlag, so it must not carry over.
    platform::UserDefaults::standard().removeObject(row.flag);
  }
}

TEST_F(TabCoachTest, TheMenuIconKeepsItsTopLeftCornerSquare) {
  const auto coach = presentCoach(true);
  const auto icon = coach->imageMenuIcon.lock();
  ASSERT_TRUE(icon);
  ASSERT_EQ(icon->bounds().width(), 60);
  EXPECT_EQ(icon->layer().cornerRadius, 12);
  // The mask names three corners and leaves out the one at minimum x and minimum y, which is the
  // top left because y grows downwards.
  EXPECT_EQ(icon->layer().maskedCorners, ui::kMaxXMinYCorner | ui::kMinXMaxYCorner | ui::kMaxXMaxYCorner);
  EXPECT_TRUE(icon->clipsToBounds());
}

}  // namespace
}  // namespace shellstest
