#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AccountCleanup.h"
#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/MultiUserUtil/AccountSignIn.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVGuestTabBarController.h"
#include "app/PVPopUpAlertController.h"
#include "app/PVTabBarController.h"
#include "app/PVUtil.h"
#include "app/SignOutHandOver.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/shell/AppShellFixture.h"

namespace signouttest {
namespace {

constexpr const char* kKeyPrefix = "KeyvantSignedOut_";

// The app group's suite, where the extension leaves its sign-outs and anything else could write.
platform::UserDefaults appGroup() {
  return platform::UserDefaults(keyvant::PVConfiguration(keyvant::PVConfiguration::LiveMDM).appGroup());
}

std::size_t handOverKeys() {
  std::size_t count = 0;
  for (const auto& [key, entry] : appGroup().dictionaryRepresentation()) count += key.starts_with(kKeyPrefix);
  return count;
}

void writeKey(const std::string& name) {
  appGroup().set(platform::PropertyValue(platform::PropertyValue::Dictionary{{"email", std::string("x@kelo.test")}}),
                 kKeyPrefix + name);
}

// The phone as a start finds it: Asha (current) and Ravi signed in, or a guest with a code.
class HandOverStartTest : public shelltest::AppShellFixture {
 protected:
  HandOverStartTest() {
    markInstalled();
    keyvant::PVUtil::shared()->initilialise(keyvant::PVConfiguration::LiveMDM);
  }

  // Each with an MFA mode: the start goes straight to the tabs.
  void signInBoth() {
    signIn("1002", false);
    signIn("1001");
    for (const char* kuid : {"1001", "1002"}) editAccount(kuid, [](keyvant::PVUser& user) { user.modePref = 0; });
    setKeychainFlag("SignInComplted", true);
  }
  static void keepACode() {
    keyvant::AuthenticatorDataHandler::shared()->saveAuthCodesInKeychain({std::make_shared<keyvant::PVAuthenticatorSecret>(
        "otpauth://totp/Example:alice@example.com?secret=JBSWY3DPEHPK3PXP&issuer=Example")});
  }
  static std::size_t codes() {
    return keyvant::AuthenticatorDataHandler::shared()->getAllAuthSecrets().value_or(
                                                          keyvant::AuthenticatorDataHandler::Secrets())
        .size();
  }
  // As the extension leaves a sign-out: the account's items gone but its place in the list, then
  // the key.
  static void extensionSignedOut(const std::string& kuid, keyvant::SignOutCause cause) {
    keyvant::AccountCleanup::deleteItemsForLogoutForUser(kuid, {.currentIdWithAnyAccount = false, .leavesTheList = false});
    keyvant::SignOutHandOver::leave({kuid, kuid + "@kelo.test", std::nullopt, cause});
  }
  static bool signedIn(const std::string& kuid) {
    const auto listed = keyvant::PVUserHandler::getKUIDsList().value_or(std::vector<std::string>());
    return keyvant::PVUserHandler::shared()->getUser(kuid) && keyvant::AccountSignIn::of(kuid) &&
           std::find(listed.begin(), listed.end(), kuid) != listed.end();
  }
  std::optional<std::string> said() {
    drainMain();
    const auto popUp = std::dynamic_pointer_cast<keyvant::PVPopUpAlertController>(presentedOverRoot());
    return popUp ? popUp->subTitleString : std::nullopt;
  }
};

struct ForeignKey {
  const char* name;
  std::string account;
};

class ForeignKeyTable : public HandOverStartTest, public ::testing::WithParamInterface<ForeignKey> {};

// A key that names no account the phone lists, or one whose sign-in stands, is no sign-out: the
// start takes nothing away, says nothing, and drops the key.
TEST_P(ForeignKeyTable, IsDroppedAndTakesNothing) {
  signInBoth();
  writeKey(GetParam().account);
  launch();

  ASSERT_TRUE(pumpUntil([this] { return std::dynamic_pointer_cast<keyvant::PVTabBarController>(appRoot()) != nullptr; }));
  EXPECT_EQ(said(), std::nullopt);
  EXPECT_TRUE(signedIn("1001"));
  EXPECT_TRUE(signedIn("1002"));
  EXPECT_EQ(keyvant::PVUserHandler::currentKUID(), "1001");
  EXPECT_EQ(handOverKeys(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Keys, ForeignKeyTable,
                         ::testing::Values(ForeignKey{"NoId", ""}, ForeignKey{"Underscore", "_"},
                                           ForeignKey{"AWordOfTheItems", "token"},
                                           ForeignKey{"AnAccountNotOnThePhone", "9999"},
                                           ForeignKey{"APath", "../1001"},
                                           ForeignKey{"PartOfAnId", "100"},
                                           ForeignKey{"ALongName", std::string(64 * 1024, '1')},
                                           ForeignKey{"AnAccountSignedInStill", "1002"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A guest never had the account a key names: the guest's codes stay.
TEST_F(HandOverStartTest, AGuestsCodesStayWhateverAKeyNames) {
  platform::UserDefaults::standard().set(platform::PropertyValue(true), "isGuestUser");
  keepACode();
  writeKey("1001");
  launch();

  ASSERT_TRUE(
      pumpUntil([this] { return std::dynamic_pointer_cast<keyvant::PVGuestTabBarController>(appRoot()) != nullptr; }));
  EXPECT_EQ(said(), std::nullopt);
  EXPECT_EQ(codes(), 1u);
  EXPECT_EQ(handOverKeys(), 0u);
}

// What the extension left is taken and said, as a sign-out whose session ended or as this phone
// removed from the account, the other account staying current.
TEST_F(HandOverStartTest, ASignOutTheExtensionLeftIsTakenAndSaidByItsCause) {
  signInBoth();
  extensionSignedOut("1002", keyvant::SignOutCause::phoneRemoved);
  launch();

  ASSERT_TRUE(pumpUntil([this] { return said().has_value(); }));
  EXPECT_EQ(said(), "This phone was removed from your account. Sign in again to add it back.");
  EXPECT_FALSE(signedIn("1002"));
  EXPECT_TRUE(signedIn("1001"));
  EXPECT_EQ(keyvant::PVUserHandler::currentKUID(), "1001");
  EXPECT_EQ(handOverKeys(), 0u);
}

// A flood of keys costs a start no more than a few of them: a real sign-out among them is taken and
// said at once, and the others go a bounded number at each start, the rest waiting for the next.
TEST_F(HandOverStartTest, AFloodOfKeysIsDroppedABoundedNumberAStart) {
  constexpr std::size_t kFlood = 4 * keyvant::SignOutHandOver::kMostDroppedAtOnce;
  signInBoth();
  for (std::size_t key = 0; key < kFlood; ++key) writeKey("forged-" + std::to_string(key));
  extensionSignedOut("1002", keyvant::SignOutCause::sessionEnded);
  launch();

  ASSERT_TRUE(pumpUntil([this] { return said().has_value(); }));
  EXPECT_EQ(said(), "Your session has expired. Please sign in again.");
  EXPECT_FALSE(signedIn("1002"));
  EXPECT_TRUE(signedIn("1001"));
  EXPECT_EQ(handOverKeys(), kFlood - keyvant::SignOutHandOver::kMostDroppedAtOnce);
}

}  // namespace
}  // namespace signouttest
