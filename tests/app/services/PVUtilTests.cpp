/*
 * Checks PVUtil's stored state, version strings, scopes and start-up, and then how it reacts when
 * authentication fails. The configuration given to initilialise stays in force and decides which
 * scopes are asked for, whatever configuration a later call names. A failure enters through
 * authenticationFailed, may sign an account out and show a pop-up, and the pop-up's button then
 * replaces the window's root view controller. Those steps finish on the main queue, so the tests
 * pump it until the effect is visible before they check anything.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVNetworkManager.h"
#include "app/PVSearchUtil.h"
#include "app/PVUserPrefAPIHandler.h"
#include "app/PVUtil.h"
#include "app/PVUtilBuild.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "localkelo/accounts/AccountsReplies.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/passgate/AccessTokenMap.h"
#include "platform/passgate/KPassgate.h"
#include "platform/passgate/PassgateError.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Environment.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "search_client/Config/SearchClientKitConfig.h"
#include "search_ui/SearchKitConfig.h"
#include "tests/app/services/CompletionProbe.h"
#include "tests/app/services/ServicesFixture.h"
#include "tests/app/shell/AppShellFixture.h"
#include "tests/app/support/AppUtility.h"

namespace servicestest {
namespace {

using keyvant::PVUtil;
using TokenProbe = CompletionProbe<std::optional<std::string>, std::optional<platform::Error>>;

class PVUtilStateTest : public ServicesFixture {
 protected:
  // A bundle whose information list holds these entries.
  void useBundleWith(const std::map<std::string, std::string>& entries) {
    // The folder is the same on every call and opening the file truncates it, so a second call in
    // one test replaces the earlier entries.
    const auto folder = device.path() / "TestBundle";
    std::filesystem::create_directories(folder);
    std::ofstream plist(folder / "Info.plist");
    plist << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)";
    // Keys and values are written unescaped, so entries must not contain characters that are
    // special in XML, such as < or &.
    for (const auto& [key, value] : entries)
      plist << "<key>" << key << "</key><string>" << value << "</string>";
    plist << "</dict></plist>";
    // Closing flushes the text to disk; it has to happen before the bundle is created from the
    // folder.
    plist.close();
    platform::Bundle::setMain(platform::Bundle(folder));
  }
};

TEST_F(PVUtilStateTest, ConfigurationIsLocalUntilInitialised) {
  // Discards the instance the fixture prepared, so the next shared() call shows the state before
  // any initialisation.
  PVUtil::resetShared();
  EXPECT_EQ(PVUtil::shared()->appConfig(), keyvant::PVConfiguration::Local);
  EXPECT_EQ(keyvant::UtilityState::currentConfiguration(), keyvant::PVConfiguration::Local);
  PVUtil::shared()->initilialise(kConfiguration);
  EXPECT_EQ(keyvant::UtilityState::currentConfiguration(), kConfiguration);
}

TEST_F(PVUtilStateTest, PushTokenIsSharedWithTheExtensionAndKeptWhenNoneIsWritten) {
  // Reads the keychain directly with the extension's group, because PVUtil's own getter would not
  // show where the token is kept.
  EXPECT_EQ(keyvant::KVKeyChainWrapper::stringForKey("DeviceToken", kConfiguration.bundleService(),
                                                     kConfiguration.extnGroup()),
            kPushToken);
  // Writing no token is ignored and does not clear the stored one; only a new value replaces it.
  PVUtil::shared()->setDeviceToken(std::nullopt);
  EXPECT_EQ(PVUtil::shared()->deviceToken(), kPushToken);
  PVUtil::shared()->setDeviceToken("ff00");
  EXPECT_EQ(PVUtil::shared()->deviceToken(), "ff00");
}

TEST_F(PVUtilStateTest, SignInFlagIsTheKeychainBoolean) {
  EXPECT_FALSE(PVUtil::shared()->isAppSignedIn());
  PVUtil::shared()->setIsAppSignedIn(true);
  EXPECT_TRUE(PVUtil::shared()->isAppSignedIn());
  // Pins the stored form, both the key as spelled here and the text True. Changing either would
  // leave flags that are already stored unreadable.
  EXPECT_EQ(keyvant::KVKeyChainWrapper::dataForKey("SignInComplted"), platform::dataFromString("True"));
}

TEST_F(PVUtilStateTest, DeviceRecordTokensAndTime) {
  EXPECT_FALSE(PVUtil::shared()->encryptedDeviceToken());
  signIn("1001");
  signIn("2002", false);
  // Without an argument the current account is meant. That is 1001, because 2002 was signed in
  // without becoming current.
  EXPECT_EQ(PVUtil::shared()->encryptedDeviceToken(), "dt-1001");
  EXPECT_EQ(PVUtil::shared()->encryptedDeviceToken("2002"), "dt-2002");
  // An unknown account yields nothing; it does not fall back to the current account's token.
  EXPECT_FALSE(PVUtil::shared()->encryptedDeviceToken("3003"));
  EXPECT_EQ(PVUtil::shared()->currentTimeMillis(), clock->nowMilliseconds());
}

struct VersionCase {
  // No value means the bundle has no CFBundleVersion entry at all, which differs from an entry
  // with empty text.
  std::optional<std::string> build;
  std::string expected;
};

class BuildVersionTest : public PVUtilStateTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(BuildVersionTest, DropsTwoHundredFromLargeNumbers) {
  std::map<std::string, std::string> entries;
  if (GetParam().build) entries["CFBundleVersion"] = *GetParam().build;
  useBundleWith(entries);
  EXPECT_EQ(PVUtil::shared()->buildVersion(), GetParam().expected);
}

// 1234 gives 1234 - 200 = 1034 and 201 gives 1, but 200 itself stays because only larger numbers
// are reduced. +205 is read as 205 and gives 5, 2.1 is not a whole number and passes unchanged,
// and a missing entry gives 0.
INSTANTIATE_TEST_SUITE_P(Builds, BuildVersionTest,
                         ::testing::Values(VersionCase{"1234", "1034"}, VersionCase{"15", "15"},
                                           VersionCase{"201", "1"}, VersionCase{"200", "200"},
                                           VersionCase{"+205", "5"}, VersionCase{"2.1", "2.1"},
                                           VersionCase{std::nullopt, "0"}));

TEST_F(PVUtilStateTest, AppVersionFallsBackToOnePointZero) {
  // An empty information list, so the version can only come from the fallback.
  useBundleWith({});
  EXPECT_EQ(PVUtil::shared()->appVersion(), "1.0");
  useBundleWith({{"CFBundleShortVersionString", "3.2"}});
  EXPECT_EQ(PVUtil::shared()->appVersion(), "3.2");
}

// A build that shows what the utility hands it.
class RecordingBuild : public keyvant::PVUtilBuild {
 public:
  void startPassgate(const keyvant::PVConfiguration&, const std::vector<std::string>& scopes) override {
    startedWith = scopes;
  }
  // Adds a scope only where the configuration has photo scopes, so a result shows which
  // configuration was really consulted.
  std::vector<std::string> additionalScopes(const keyvant::PVConfiguration& config) const override {
    return config.hasPhotoScopes() ? std::vector<std::string>{"search.READ"} : std::vector<std::string>{};
  }
  void enhanceScopes() override {}
  void sessionExpired(const std::set<keyvant::SignOutCause>&, const std::optional<std::string>&) override {
    ++expiries;
  }

  // Stays without a value until startPassgate runs, which keeps "never started" apart from
  // "started with no scopes".
  std::optional<std::vector<std::string>> startedWith;
  int expiries = 0;
};

class InitialiseTest : public ServicesFixture {
 protected:
  // Asks the framework directly instead of going through PVUtil, so the answer shows whether the
  // single sign-on itself has been set up.
  TokenProbe tokenOf(const std::string& kuid) {
    TokenProbe probe;
    platform::passgate::KPassgate::getOAuth2TokenForKUID(kuid, probe.callback());
    pumpUntil([&] { return probe.called(); });
    return probe;
  }
};

TEST_F(InitialiseTest, WithoutAWindowTheSingleSignOnIsNotSetUp) {
  signIn("1001");
  // Undoes what the fixture set up, piece by piece, so that whatever is found afterwards was done
  // by the one initilialise call below. The account is signed in beforehand, so a missing token
  // can't be blamed on a missing account.
  platform::passgate::KPassgate::reset();
  PVUtil::resetShared();
  keyvant::PVNetworkManager::resetShared();
  keyvant::KVKeyChainWrapper::reset();
  window.reset();
  platform::ui::Environment::reset();

  apptest::appUtility()->initilialise(kConfiguration);
  // The configuration, the keychain's default service and the network manager's delegate are set
  // even without a window; only the token request shows that the single sign-on was left out.
  EXPECT_EQ(PVUtil::shared()->appConfig(), kConfiguration);
  EXPECT_EQ(keyvant::KVKeyChainWrapper::defaultService(), kConfiguration.bundleService());
  EXPECT_EQ(keyvant::PVNetworkManager::shared()->authenticationDelegate(), PVUtil::shared());
  EXPECT_EQ(tokenOf("1001").value<1>()->code, platform::passgate::PassgateError::notInitialised);
}

TEST_F(InitialiseTest, WithTheAppsWindowTokensAreIssued) {
  signIn("1001");
  EXPECT_EQ(tokenOf("1001").value<0>(), "at-1001");
}

TEST_F(InitialiseTest, EnhancingScopesGrantsTheSetUpScopesToTheLastSignedInAccount) {
  // The order matters: 1001 signs in last and is therefore the account whose scopes are enhanced.
  signIn("2002");
  signIn("1001");
  keyvant::PVUtil::shared()->enhanceScopes();
  ASSERT_TRUE(pumpUntil([&] { return requestsTo("/oauth/v2/token").size() == 1; }));
  // The request is recorded before its token necessarily exists, hence the second wait. The count
  // of 2 is the sign-in's token plus the new one.
  ASSERT_TRUE(pumpUntil([&] { return server().tokens().accessTokensOf("1001").size() == 2; }));
  for (const auto& token : server().tokens().accessTokensOf("1001")) {
    // at-1001 is left over from the sign-in and keeps its old scopes, so only the other token is
    // compared.
    if (token.accessToken != "at-1001") {
      EXPECT_EQ(token.scopes, PVUtil::shared()->getAllScopes(kConfiguration));
    }
  }
}

// The app's build asks for the searchable services' scopes after the configuration's own, in the
// configurations that search; the configuration is the one in force.

struct AppBuildScopesCase {
  // Becomes the suffix of the generated test's name, so it must be unique and made of letters,
  // digits or underscores.
  const char* name;
  keyvant::PVConfiguration configuration;
  bool searchScopes;
};

class AppBuildScopesTest : public ServicesFixture,
                           public ::testing::WithParamInterface<AppBuildScopesCase> {};

TEST_P(AppBuildScopesTest, SearchScopesFollowTheConfigurationsOwn) {
  const auto& row = GetParam();
  PVUtil::shared()->initilialise(row.configuration);
  const auto own = row.configuration.scopes();
  // Names kConfiguration on purpose: the answer must still follow the row's configuration, which
  // the call above put in force.
  const auto all = PVUtil::shared()->getAllScopes(kConfiguration);
  // Guards the iterator arithmetic below, which would run past the end if fewer scopes came back
  // than the configuration has.
  ASSERT_GE(all.size(), own.size());
  EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(own.size())),
            own);
  const std::vector<std::string> added(all.begin() + static_cast<std::ptrdiff_t>(own.size()), all.end());
  if (!row.searchScopes) {
    EXPECT_TRUE(added.empty());
    return;
  }
  EXPECT_EQ(added, keyvant::PVSearchUtil().getScopes());
  // The comparison above would also hold if both lists were empty, so a few known scopes are
  // required by name.
  EXPECT_THAT(added, ::testing::IsSupersetOf({"kelosearch.searchapi.READ", "keloquillo.search.READ",
                                              "kelosalix.modules.search.READ", "Vaulto.files.ALL"}));
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, AppBuildScopesTest,
    ::testing::Values(AppBuildScopesCase{"Live", keyvant::PVConfiguration::Live, true},
                      AppBuildScopesCase{"Local", keyvant::PVConfiguration::Local, true},
                      AppBuildScopesCase{"LiveMDM", keyvant::PVConfiguration::LiveMDM, true},
                      AppBuildScopesCase{"LocalMDM", keyvant::PVConfiguration::LocalMDM, true},
                      AppBuildScopesCase{"LocalAf", keyvant::PVConfiguration::LocalAf, false},
                      AppBuildScopesCase{"LocalTestMachine3", keyvant::PVConfiguration::LocalTestMachine3,
                                         false}),
    [](const auto& info) { return std::string(info.param.name); });

class SearchScopesTest : public ServicesFixture {};

TEST_F(SearchScopesTest, EnableTheAppsSearchableServicesInTheirOrder) {
  const std::vector<std::string> services = {
      "personalContacts", "staffa", "quillos", "jabbro",  "vaulto", "tribo",    "documents", "salix", "helpa",
      "buildr",           "chartr", "lorra",   "website", "blastr", "rereverov"};
  const auto scopes = keyvant::PVSearchUtil().getScopes();
  // Both kits must hold the same services in the app's own order, whereas the scopes derived from
  // them come out sorted.
  EXPECT_EQ(searchkit::SearchKitConfig::getEnabledServices(), services);
  EXPECT_EQ(searchclient::SearchClientKitConfig::getEnabledServices(), services);
  EXPECT_TRUE(std::is_sorted(scopes.begin(), scopes.end()));
  EXPECT_EQ(keyvant::PVSearchUtil().getScopes(), scopes) << "the same on every call";
  // The accounting and invoicing services are not searched from the app.
  for (const auto& scope : scopes) {
    EXPECT_FALSE(scope.starts_with("KeloLedgr.") || scope.starts_with("KeloBillr.")) << scope;
  }
}

TEST_F(InitialiseTest, TheBuildsScopesFollowTheConfigurations) {
  auto build = std::make_shared<RecordingBuild>();
  // The build has to be in place before initilialise, because that call is what hands the scopes
  // to startPassgate.
  PVUtil::shared()->setBuild(build);
  PVUtil::shared()->initilialise(kConfiguration);
  ASSERT_TRUE(build->startedWith);
  // The configuration contributes 26 scopes, at positions 0 to 25, and the recording build adds
  // search.READ at position 26.
  ASSERT_EQ(build->startedWith->size(), 27u);
  EXPECT_EQ(build->startedWith->at(25), "profile.userphoto.DELETE");
  EXPECT_EQ(build->startedWith->back(), "search.READ");
  // The configuration in force answers, not the one named.
  EXPECT_EQ(PVUtil::shared()->getAllScopes(keyvant::PVConfiguration::LocalAf), *build->startedWith);
}

class AuthenticationFailureTest : public ServicesFixture {
 protected:
  AuthenticationFailureTest() {
    auto& storyboards = platform::ui::StoryboardRegistry::shared();
    // The two scenes the pop-up can lead to. Plain view controllers are enough, as the tests look
    // only at the storyboard identifier.
    for (const char* scene : {"PVAccountChooserViewController", "ViewController"}) {
      storyboards.registerScene("Main", scene, [](const platform::ui::Storyboard&) {
        return std::make_shared<platform::ui::ViewController>();
      });
    }
    signIn("1001");
    signIn("2002", false);
    // Two markers for the wipe of the user defaults: APP_NAME has to survive it, isGuestUser has
    // to disappear.
    platform::UserDefaults::standard().set("Keyvant", "APP_NAME");
    platform::UserDefaults::standard().set(true, "isGuestUser");
  }

  void fail(std::optional<platform::Error> error, std::optional<std::string> kuid) {
    PVUtil::shared()->authenticationFailed(error, kuid);
  }

  bool signedIn(const std::string& kuid) const {
    return keyvant::PVUserHandler::shared()->getUser(kuid) != nullptr;
  }
  // Meaningful only because the constructor stored isGuestUser; without that entry this would
  // report a wipe in every test.
  bool defaultsWiped() const { return !platform::UserDefaults::standard().object("isGuestUser"); }

  // Reads the token kept in the keychain for one account. A missing item and one that can't be
  // decoded both give no value, so callers see a change only when a readable token differs.
  static std::optional<std::string> storedAccessToken(const std::string& kuid) {
    const auto archive = keyvant::KVKeyChainWrapper::dataForKey(
        kConfiguration.bundleService() + "_" + kuid + "_access_token_dictionary",
        kConfiguration.bundleService());
    const auto token = archive ? platform::passgate::AccessTokenMap::decode(*archive) : std::nullopt;
    return token ? std::optional<std::string>(token->accessToken) : std::nullopt;
  }

  static platform::Error noAccessToken() { return platform::passgate::PassgateError::missingAccessToken(); }
};

TEST_F(AuthenticationFailureTest, NoAccessTokenSignsOutTheAccountTheTokenWasFor) {
  fail(noAccessToken(), "2002");
  // The pop-up is the visible end of the sign-out, so waiting for it keeps the checks below from
  // running too early.
  ASSERT_TRUE(pumpUntil([&] { return shownPopUp() != nullptr; }));
  EXPECT_FALSE(signedIn("2002"));
  EXPECT_TRUE(signedIn("1001"));
  // Only the refresh token of the account named in the failure goes; the other account must stay
  // able to obtain access tokens.
  EXPECT_FALSE(keychainHas("com.kelo.inhouse.keyvant_2002_refresh_token", kConfiguration.bundleService()));
  EXPECT_TRUE(keychainHas("com.kelo.inhouse.keyvant_1001_refresh_token", kConfiguration.bundleService()));
  EXPECT_EQ(keyvant::PVUserHandler::getKUIDsList(), (std::vector<std::string>{"1001"}));
  // The defaults are wiped although 1001 is still signed in: a single account leaving is enough.
  EXPECT_TRUE(defaultsWiped());
  EXPECT_EQ(platform::UserDefaults::standard().stringForKey("APP_NAME"), "Keyvant");
  EXPECT_EQ(shownPopUp()->subTitleString, "Your session has expired. Please sign in again.");
}

TEST_F(AuthenticationFailureTest, TheSignedOutAccountsAnalyticsUserLogsOut) {
  const auto analytics = std::make_shared<shelltest::RecordingAnalytics>();
  // Must be installed before the failure is reported, or the log-out would go to another recorder.
  keyvant::AnalyticsFacade::setShared(analytics);
  fail(noAccessToken(), "2002");
  ASSERT_TRUE(pumpUntil([&] { return shownPopUp() != nullptr; }));
  // Compares the whole list, so the event must occur exactly once and name the address of the
  // account that left, not the current one's.
  EXPECT_EQ(analytics->calls, std::vector<std::string>{"trackLogOut:2002@kelo.test"});
}

TEST_F(AuthenticationFailureTest, NoAccessTokenWithoutAnAccountOnlyShowsThePopUp) {
  // With neither a named account nor a current one, there is nothing to sign out. Had this item
  // stayed, the failure could have been charged to 1001.
  keyvant::KVKeyChainWrapper::removeItemForKey("KKeyvant_U0", kConfiguration.bundleService(),
                                               kConfiguration.appGroup());
  fail(noAccessToken(), std::nullopt);
  ASSERT_TRUE(pumpUntil([&] { return shownPopUp() != nullptr; }));
  EXPECT_TRUE(signedIn("1001"));
  EXPECT_TRUE(signedIn("2002"));
  EXPECT_FALSE(defaultsWiped());
}

// Another account's sign-out goes signed with the current account's registration: a refusal that
// names that registration unknown is about the current account, which leaves, said as this phone
// removed from it; the account the request went for stays.
TEST_F(AuthenticationFailureTest, AnUnknownRegistrationSignsOutTheAccountItBelongsTo) {
  // The answer is registered under 1001's device although 2002 is being signed out, because that
  // is the path such a request takes.
  kelo.accounts().answerNext(
      "POST", "/api/v1/account/self/user/self/device/" + deviceTokenOf("1001") + "/logout",
      {localkelo::AccountsReplies::errorList(403, "Z112", "Unknown device")});
  // The reply is dropped on purpose: the test follows the sign-out that the refusal sets off, not
  // the result of the call.
  keyvant::PVUserPrefAPIHandler::shared()->logoutUser(
      *change(keyvant::ChangesUnderWay::signOut("2002")),
      [](std::optional<nlohmann::json>, std::optional<platform::Error>, const std::string&) {});
  ASSERT_TRUE(pumpUntil([&] { return shownPopUp() != nullptr; }));
  EXPECT_FALSE(signedIn("1001"));
  EXPECT_TRUE(signedIn("2002"));
  EXPECT_EQ(shownPopUp()->subTitleString, "This phone was removed from your account. Sign in again to add it back.");
}

TEST_F(AuthenticationFailureTest, DeadGrantIsSignedOutAfterTheFrameworkConfirms) {
  // Revoked before the failure is reported, so that the framework's own check finds the grant
  // dead. The error alone does not sign anyone out, as the live grant test shows.
  server().tokens().revokeAccount("1001");
  // No account is named, so the failure is taken to concern the current one, 1001.
  fail(platform::Error::withDescription("accounts.kelo.test", 221, "Invalid OAuth token"), std::nullopt);
  ASSERT_TRUE(pumpUntil([&] { return shownPopUp() != nullptr; }));
  EXPECT_FALSE(signedIn("1001"));
  EXPECT_TRUE(signedIn("2002"));
  EXPECT_TRUE(defaultsWiped());
}

TEST_F(AuthenticationFailureTest, LiveGrantKeepsTheAccount) {
  // Covers an error with a code and no error at all; neither may sign the account out while its
  // grant still works.
  for (const auto& error : {std::optional<platform::Error>(platform::Error("accounts.kelo.test", 401)),
                            std::optional<platform::Error>()}) {
    // Taken anew in each round, since the previous round has already replaced the stored token.
    const auto before = storedAccessToken("2002");
    fail(error, "2002");
    // The framework's check refreshes the grant and keeps the fresh token; its answer follows.
    ASSERT_TRUE(pumpUntil([&] { return storedAccessToken("2002") != before; }));
  }
  // Lets work still queued on the main queue run first. Otherwise the checks below could pass only
  // because a sign-out or pop-up had not happened yet.
  drainMain();
  EXPECT_TRUE(signedIn("2002"));
  EXPECT_FALSE(defaultsWiped());
  EXPECT_FALSE(shownPopUp());
}

TEST_F(AuthenticationFailureTest, PopUpLeadsToTheChooserWhileAccountsRemain) {
  fail(noAccessToken(), "2002");
  ASSERT_TRUE(pumpUntil([&] { return shownPopUp() != nullptr; }));
  ASSERT_TRUE(tapPopUpButton("OK"));
  // The tap only starts the change of screen; root is the controller the window had before.
  ASSERT_TRUE(pumpUntil([&] { return window->rootViewController() != root; }));
  EXPECT_EQ(window->rootViewController()->storyboardIdentifier(), "PVAccountChooserViewController");
}

TEST_F(AuthenticationFailureTest, PopUpLeadsToTheSignInWithoutAccounts) {
  fail(noAccessToken(), "2002");
  ASSERT_TRUE(pumpUntil([&] { return shownPopUp() != nullptr; }));
  // 1001 is removed while the pop-up is already showing, so reaching the sign-in screen proves
  // that the destination is chosen when OK is tapped, not when the pop-up appears.
  keyvant::PVUtil::shared()->deleteItemsForLogoutForUser("1001");
  ASSERT_TRUE(tapPopUpButton("OK"));
  ASSERT_TRUE(pumpUntil([&] { return window->rootViewController() != root; }));
  EXPECT_EQ(window->rootViewController()->storyboardIdentifier(), "ViewController");
}

}  // namespace
}  // namespace servicestest
