/*
 * Checks which keychain items and user defaults an account's sign-out removes and which it leaves.
 * The sign-out tests seed accounts with signIn, add loose items through storeFlag, run the cleanup
 * for one id and then look single keys up with has. What is expected depends on who remains:
 * shared items such as the passcode flag stay while another account is signed in and go with the
 * last one. The rule that ties an item's name to an id has a table of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/AccountCleanup.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVUtil.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/services/ServicesFixture.h"

namespace servicestest {
namespace {

using keyvant::AccountCleanup;
using keyvant::KVKeyChainWrapper;

struct NameCase {
  const char* accountName;
  const char* kuid;
  bool names;
};

class AccountNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(AccountNameTest, MatchesTheIdAsAWhole) {
  EXPECT_EQ(AccountCleanup::namesAccount(GetParam().accountName, GetParam().kuid), GetParam().names)
      << GetParam().accountName << " / " << GetParam().kuid;
}

// An id counts only where no further digit adjoins it: 1234 and 0123 do not name 123, while
// letters, as in a123b, do not matter. In 1123_123 the first hit lies inside a longer number and
// the second stands alone, so a search that gave up at the first hit would fail. An empty id names
// nothing, although an empty text occurs in every string.
INSTANTIATE_TEST_SUITE_P(
    Names, AccountNameTest,
    ::testing::Values(NameCase{"PVUSER_123", "123", true}, NameCase{"PVUSER_1234", "123", false},
                      NameCase{"PVUSER_0123", "123", false},
                      NameCase{"com.kelo.inhouse.keyvant_123_refresh_token", "123", true},
                      NameCase{"KeyvantSSO_123_dcl_meta", "123", true}, NameCase{"123", "123", true},
                      NameCase{"a123b", "123", true}, NameCase{"1123_123", "123", true},
                      NameCase{"KKeyvant_KUIDS", "123", false}, NameCase{"PVUSER_", "", false}));

class AccountCleanupTest : public ServicesFixture {
 protected:
  // Serves both as the keychain service of the items and as the prefix of the keys that perAccount
  // builds.
  const std::string S = kConfiguration.bundleService();

  void storeFlag(const std::string& key, const std::optional<std::string>& group) {
    KVKeyChainWrapper::setString("x", key, S, group);
  }
  bool has(const std::string& key) { return keychainHas(key, S); }
  std::string perAccount(const std::string& kuid, const std::string& suffix) {
    return S + "_" + kuid + "_" + suffix;
  }
};

// Because 1234 contains 123, a plain substring match would also delete the items of the account
// that stays. The passcode flag and the authenticator secret must survive as well, since 1234
// still needs them.
TEST_F(AccountCleanupTest, SigningOutOneAccountLeavesAnotherWhoseIdContainsIt) {
  signIn("1234");
  signIn("123");
  storeFlag("isPassCodeEnabled", kConfiguration.appGroup());
  storeFlag("PVAuthenticatorSecrets_key", kConfiguration.extnGroup());
  storeFlag("current_user", std::nullopt);

  AccountCleanup::deleteItemsForLogoutForUser("123");

  for (const char* suffix : {"refresh_token", "client_secret", "access_token_dictionary"}) {
    EXPECT_FALSE(has(perAccount("123", suffix))) << suffix;
    EXPECT_TRUE(has(perAccount("1234", suffix))) << suffix;
  }
  EXPECT_FALSE(has("PVUSER_123"));
  EXPECT_TRUE(has("PVUSER_1234"));
  EXPECT_FALSE(has("KeyvantSSO_123_dcl_location"));
  EXPECT_TRUE(has("KeyvantSSO_1234_dcl_location"));
  EXPECT_FALSE(has("KKeyvant_U0"));
  EXPECT_FALSE(has("current_user"));
  EXPECT_TRUE(has("DeviceToken"));
  EXPECT_TRUE(has("isPassCodeEnabled"));
  EXPECT_TRUE(has("PVAuthenticatorSecrets_key"));
  EXPECT_TRUE(has("KKeyvant_USERDETAILS"));
  EXPECT_EQ(keyvant::PVUserHandler::getKUIDsList(), (std::vector<std::string>{"1234"}));
}

TEST_F(AccountCleanupTest, LegacyAccountItemGoesOnlyWithItsAccount) {
  signIn("2002");
  signIn("1001");
  // Two accounts are signed in but this item holds a single id, that of the later sign-in, so
  // signing out 2002 must leave it alone.
  ASSERT_EQ(KVKeyChainWrapper::stringForKey("KUID"), "1001");

  AccountCleanup::deleteItemsForLogoutForUser("2002");
  EXPECT_EQ(KVKeyChainWrapper::stringForKey("KUID"), "1001");

  AccountCleanup::deleteItemsForLogoutForUser("1001");
  EXPECT_FALSE(KVKeyChainWrapper::stringForKey("KUID"));
  // The legacy migration has nothing to bring back.
  EXPECT_FALSE(keyvant::PVUserHandler::shared()->migrateKeychainData());
  // The server address belongs to no account and stays even after the last sign-out.
  EXPECT_EQ(KVKeyChainWrapper::stringForKey("accounts-server"), "https://accounts.kelo.test");
}

TEST_F(AccountCleanupTest, LastAccountTakesThePasscodeAndSecretsAlong) {
  signIn("1001");
  storeFlag("isPassCodeEnabled", kConfiguration.appGroup());
  storeFlag("PVAuthenticatorSecrets_key", kConfiguration.extnGroup());

  keyvant::PVUtil::shared()->deleteItemsForLogoutForUser("1001");

  EXPECT_FALSE(has("isPassCodeEnabled"));
  EXPECT_FALSE(has("PVAuthenticatorSecrets_key"));
  EXPECT_FALSE(has("KKeyvant_KUIDS"));
  // The list is absent here, not present and empty.
  EXPECT_FALSE(keyvant::PVUserHandler::getKUIDsList());
  EXPECT_TRUE(has("DeviceToken"));
}

TEST_F(AccountCleanupTest, RemovingAnIdThatIsNotListedKeepsTheOthers) {
  signIn("1001");
  storeFlag("isPassCodeEnabled", kConfiguration.appGroup());
  // An unlisted id must not be mistaken for the last account leaving, which would take the
  // passcode flag along.
  AccountCleanup::deleteKUIDfromKeychainList("9999");
  EXPECT_EQ(keyvant::PVUserHandler::getKUIDsList(), (std::vector<std::string>{"1001"}));
  EXPECT_TRUE(has("isPassCodeEnabled"));
}

TEST_F(AccountCleanupTest, UserDefaultsKeepOnlyTheAppNameAndTheCoachMark) {
  auto& defaults = platform::UserDefaults::standard();
  for (const char* key : {"APP_NAME", "Coach_Home_Add_Account", "Coach_Home_Add_Account_Seen", "isGuestUser",
                          "languages", "PreferredSyncAccountKUID"}) {
    defaults.set(true, key);
  }
  keyvant::PVUtil::shared()->removeUserDefaults("1001");
  std::vector<std::string> kept;
  for (const auto& [key, value] : defaults.dictionaryRepresentation()) kept.push_back(key);
  // The whole content is compared in order, so a leftover key of any name fails the test.
  EXPECT_EQ(kept,
            (std::vector<std::string>{"APP_NAME", "Coach_Home_Add_Account", "Coach_Home_Add_Account_Seen"}));
}

}  // namespace
}  // namespace servicestest
