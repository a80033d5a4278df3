/*
 * Drives the screen that asks what role this phone should take when the account already has a
 * primary device. The fixture puts the stored account and the local server's security record into
 * an unfinished state; each test then makes its own account edits and only after that opens the
 * proposal. A tapped choice goes out as a PUT, preceded by an owner check when the account is
 * biometric, and a sync of the account leads on to the tabs. After a refused PUT or a failed sync
 * the proposal stays the root screen, with the loading overlay gone.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/MultiUserUtil/PVProfile.h"
#include "platform/foundation/Base32.h"
#include "platform/foundation/Data.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/PVPopUpAlertController.h"
#include "app/PVSecondaryConfigurationController.h"
#include "app/PVTabBarController.h"
#include "app/PVUIUtil.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/mfasetup/MFASetupFixture.h"

namespace mfasetuptest {
namespace {

using keyvant::PVSecondaryConfigurationController;
namespace ui = platform::ui;

const std::string kRoleUpdatePath = signouttest::kSelf + "/device/dt-" + kKuid + "/modeupdate";

class RoleProposalTest : public MFASetupFixture {
 protected:
  void SetUp() override {
    editAccount(kKuid, [](keyvant::PVUser& user) {
      user.modePref = 0;
      user.isRecovery = true;
      user.primaryDeviceName = "Desk Phone";
    });
    // This is a copy, so the edits reach the server only through setSecurity() below. modePref is
    // 0 here and in the stored account, and a choice is later expected to send that same value.
    auto security = server().deviceState().security(kKuid);
    security.mode = 1;
    security.modePref = 0;
    security.setupCompleted = false;
    server().deviceState().setSecurity(kKuid, security);
  }

  // Opens the proposal with the account as stored at that moment, so account edits have to come
  // first. The cast gives null if some other screen is the root, so assert the result before
  // reading its labels.
  std::shared_ptr<PVSecondaryConfigurationController> showProposal() {
    keyvant::PVUIUtil::shared()->showSecondaryConfiguration();
    drainMain();
    return std::dynamic_pointer_cast<PVSecondaryConfigurationController>(rootScreen());
  }

  // Needs a label that is still alive, so callers keep the proposal in a local while reading. A
  // label without text reads as an empty string.
  static std::string text(const std::weak_ptr<ui::Label>& label) { return label.lock()->text().value_or(""); }

  std::vector<nlohmann::json> roleUpdates() {
    std::vector<nlohmann::json> bodies;
    for (const auto& request : requestsTo("PUT", kRoleUpdatePath)) bodies.push_back(nlohmann::json::parse(request.body));
    return bodies;
  }

  // The loading view can exist without being on screen, so it counts as shown only while it also
  // has a superview.
  bool overlayShown() const {
    const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
    return overlay && overlay->superview();
  }
};

TEST_F(RoleProposalTest, NamesThePrimaryDeviceAndTheModeInBold) {
  editAccount(kKuid, [](keyvant::PVUser& user) {
    user.profile = std::make_shared<keyvant::PVProfile>();
    user.profile->firstName = "Asha";
  });
  const auto proposal = showProposal();
  ASSERT_TRUE(proposal);
  EXPECT_EQ(text(proposal->labelUserWelcome), "Hey " + stored(kKuid)->profile->fullName());
  const auto mode = stored(kKuid)->modeDetails();
  const auto welcome = *proposal->labelWelcome.lock()->attributedText();
  EXPECT_EQ(welcome.string(), "Your account already has Desk Phone as its authenticator, with " + mode +
                                  ". What should this phone be? ");
  std::vector<std::string> bold;
  // Bold pieces are picked by font name and kept in text order, so the comparison below fails if
  // either name is plain, if other text is bold or if the two are swapped. The line spacing is
  // required of every run, bold or not.
  for (const auto& run : welcome.runs()) {
    if (run.attributes.font && run.attributes.font->fontName().find("ExtraBold") != std::string::npos)
      bold.push_back(run.text);
    EXPECT_EQ(run.attributes.lineSpacing, 1.5);
  }
  EXPECT_EQ(bold, (std::vector<std::string>{"Desk Phone", mode}));
  EXPECT_EQ(text(proposal->labelMakePrimaryDesc), "Sign-in requests come to this phone instead of Desk Phone.");
  EXPECT_EQ(proposal->buttonPrimary.lock()->title(), "Make primary");
  EXPECT_EQ(ui::NavigationBar::appearance().titleTextAttributes.font->pointSize(), 19);
}

// A missing device name has two fallbacks: the welcome line uses "primary " with its own trailing
// space, hence the two spaces before "as", while both descriptions use "Primary device". A missing
// profile leaves nothing after "Hey ".
TEST_F(RoleProposalTest, WithoutAPrimaryNameOrProfileUsesTheGenericTexts) {
  editAccount(kKuid, [](keyvant::PVUser& user) {
    user.primaryDeviceName.reset();
    user.profile.reset();
  });
  const auto proposal = showProposal();
  ASSERT_TRUE(proposal);
  EXPECT_EQ(text(proposal->labelUserWelcome), "Hey ");
  EXPECT_TRUE(proposal->labelWelcome.lock()->attributedText()->string().starts_with(
      "Your account already has primary  as its authenticator"));
  EXPECT_EQ(text(proposal->labelMakePrimaryDesc), "Sign-in requests come to this phone instead of Primary device.");
  EXPECT_EQ(text(proposal->labelMakeSecondaryDesc),
            "Sign-in requests keep going to Primary device; this phone can approve them too.");
}

TEST_F(RoleProposalTest, AChoiceGoesToTheServerAndTheRefreshedAccountLeavesTheProposal) {
  // With isBiometric off the choice goes to the server without an owner check; RoleOwnerCheckTable
  // covers the other setting.
  editAccount(kKuid, [](keyvant::PVUser& user) { user.isBiometric = false; });
  const auto proposal = showProposal();
  ASSERT_TRUE(proposal);
  tapOn("Make secondary");
  ASSERT_TRUE(waitForTabShell());
  // Home, now shown, syncs the account under its own overlay.
  waitUntilIdle();
  ASSERT_EQ(roleUpdates().size(), 1u);
  // make_primary travels as text and mode_pref as a number; a JSON boolean false would not equal
  // "false" here.
  EXPECT_EQ(roleUpdates()[0]["modeupdate"]["make_primary"], "false");
  EXPECT_EQ(roleUpdates()[0]["modeupdate"]["mode_pref"], 0);
  EXPECT_FALSE(stored(kKuid)->isRecovery);
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ(events->events, std::vector<int>{30});
}

TEST_F(RoleProposalTest, AFailedRefreshAfterTheChoiceRemovesTheOverlayAndTellsWhy) {
  editAccount(kKuid, [](keyvant::PVUser& user) { user.isBiometric = false; });
  const auto proposal = showProposal();
  ASSERT_TRUE(proposal);
  // The launch sync's path names this phone by its push token.
  const auto pushToken = platform::Base32::encode(platform::dataFromString(servicestest::kPushToken));
  // Only the sync is made to fail. The PUT still goes through, so the server has taken the role
  // while the phone has not caught up.
  failOnServer("GET", signouttest::kSelf + "/device/" + pushToken + "/launchsync", 500, "Sync broke");
  tapOn("Make primary");
  ASSERT_TRUE(pumpUntil([this] { return toastShows("Sync broke"); }));
  drainMain();
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ(rootScreen(), proposal);
  EXPECT_EQ(roleUpdates().size(), 1u);
}

TEST_F(RoleProposalTest, AServerErrorKeepsTheProposalForAnotherTry) {
  editAccount(kKuid, [](keyvant::PVUser& user) { user.isBiometric = false; });
  failOnServer("PUT", kRoleUpdatePath, 400, "Role refused");
  const auto proposal = showProposal();
  tapOn("Make primary");
  ASSERT_TRUE(pumpUntil([this] { return toastShows("Role refused"); }));
  drainMain();
  EXPECT_EQ(rootScreen(), proposal);
  EXPECT_FALSE(overlayShown());
  tapOn("Make primary");
  // The second refusal carries the same text as the first, so counting toasts is what tells that
  // it has arrived.
  ASSERT_TRUE(pumpUntil([this] { return toastTexts().size() == 2; }));
  drainMain();
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ(requestsTo("PUT", kRoleUpdatePath).size(), 2u);
  EXPECT_EQ(events->events, (std::vector<int>{29, 29}));
}

// One phone state and the outcome it should lead to. An empty popUpText or toast skips that step
// of the test, and button is read only when popUpText is set, so a row with a button needs a
// pop-up text too.
struct RoleOwnerCheckCase {
  const char* name;
  std::function<void(platform::device::DeviceSettings&)> phone;
  // The pop-up's text and the button tapped on it, if any.
  std::optional<std::string> popUpText;
  std::optional<std::string> button;
  std::optional<std::string> toast;
  bool sent;
};

class RoleOwnerCheckTable : public RoleProposalTest, public ::testing::WithParamInterface<RoleOwnerCheckCase> {};

TEST_P(RoleOwnerCheckTable, DecidesWhetherTheChoiceIsSent) {
  const auto& row = GetParam();
  editAccount(kKuid, [](keyvant::PVUser& user) { user.isBiometric = true; });
  setPhone(row.phone);
  const auto proposal = showProposal();
  ASSERT_TRUE(proposal);
  tapOn("Make primary");
  if (row.popUpText) {
    ASSERT_TRUE(pumpUntil([&] {
      const auto popUp = popUpOnTop();
      return popUp && popUp->labelSubtitle.lock()->text() == *row.popUpText;
    }));
    if (row.button) tapOn(*row.button);
  }
  if (row.toast) {
    EXPECT_TRUE(pumpUntil([&] { return toastShows(*row.toast); }));
  }
  if (row.sent) {
    // The choice is sent once the refreshed account leaves the proposal for the tabs.
    ASSERT_TRUE(waitForTabShell());
    waitUntilIdle();
    ASSERT_EQ(roleUpdates().size(), 1u);
    EXPECT_EQ(roleUpdates()[0]["modeupdate"]["make_primary"], "true");
  } else {
    // Nothing signals that a request was held back, so pending main-thread work is run before the
    // log is read.
    drainMain();
    EXPECT_TRUE(roleUpdates().empty());
  }
}

// The two NotEnrolled rows share phone state and pop-up and differ only in the button: OK goes on
// without the check and sends, Cancel sends nothing. In the Cancelled row OK merely answers the
// notice, and still nothing is sent. The names become part of the test names, so they must be
// unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    RoleProposal, RoleOwnerCheckTable,
    ::testing::Values(
        RoleOwnerCheckCase{"Passed", [](auto& phone) { phone.ownerCheckAnswer = platform::device::OwnerCheckAnswer::allow; },
                       std::nullopt, std::nullopt, std::nullopt, true},
        RoleOwnerCheckCase{"Cancelled", [](auto& phone) { phone.ownerCheckAnswer = platform::device::OwnerCheckAnswer::cancel; },
                       "You cannot proceed without biometric verification", "OK", std::nullopt, false},
        RoleOwnerCheckCase{"NotEnrolledProceeds", [](auto& phone) { phone.biometricsEnrolled = false; },
                       "You don't have any Face ID enrolled in this device. Do you want to proceed without Face ID "
                       "verification?",
                       "OK", std::nullopt, true},
        RoleOwnerCheckCase{"NotEnrolledCancelled", [](auto& phone) { phone.biometricsEnrolled = false; },
                       "You don't have any Face ID enrolled in this device. Do you want to proceed without Face ID "
                       "verification?",
                       "Cancel", std::nullopt, false},
        RoleOwnerCheckCase{"Denied", [](auto& phone) { phone.ownerCheckAnswer = platform::device::OwnerCheckAnswer::deny; },
                       std::nullopt, std::nullopt, "Verification failed. Please try again.", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mfasetuptest
