/*
 * Fixes the path of each tabled endpoint and the way a full address is put together from a base
 * and a path. The table compares plain path texts, including the query where an endpoint has one.
 * The getURL tests then settle where the base comes from: first the one the caller gives, then
 * that of the current account, then that of the configuration.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/NSObjectExtension.h"
#include "app/PVAPIMethods.h"
#include "app/PVEnvironment.h"
#include "tests/app/services/ServicesFixture.h"

namespace servicestest {
namespace {

using keyvant::PVAPIMethods;

// Prefix of the endpoints that act on the signed-in account. The OAuth, launcher and geographic
// paths do without it.
const std::string D = "/api/v1/account/self/user/self";

struct PathCase {
  PVAPIMethods method;
  std::string path;
};

class EndpointPathTest : public ::testing::TestWithParam<PathCase> {};

// Payloads are inserted without percent-encoding, so any escaping has to happen outside these
// methods.
TEST_P(EndpointPathTest, InsertsPayloadsAsTheyAre) { EXPECT_EQ(GetParam().method.method(), GetParam().path); }

// Some rows share a path on purpose: updateDevice and deleteDevice both give /device/abc, and
// mfaVerify and thirdPartyApproval both give /device/abc/pushstatus. The path alone does not tell
// such operations apart; the HTTP method or the body has to. In deleteCode the first payload
// becomes a path segment and the second a query value, so swapping them would give a different
// address.
INSTANTIATE_TEST_SUITE_P(
    Endpoints, EndpointPathTest,
    ::testing::Values(
        PathCase{PVAPIMethods::logout("abc"), D + "/device/abc/logout"},
        PathCase{PVAPIMethods::activateMFAMode("abc"), D + "/device/abc/modeupdate"},
        PathCase{PVAPIMethods::mfaVerify("abc"), D + "/device/abc/pushstatus"},
        PathCase{PVAPIMethods::thirdPartyApproval("abc"), D + "/device/abc/pushstatus"},
        PathCase{PVAPIMethods::launchSync("abc"), D + "/device/abc/launchsync"},
        PathCase{PVAPIMethods::updateDevice("abc"), D + "/device/abc"},
        PathCase{PVAPIMethods::deleteDevice("abc"), D + "/device/abc"},
        PathCase{PVAPIMethods::makePrimary("abc"), D + "/device/abc/primary"},
        PathCase{PVAPIMethods::verifyOTP("9"), D + "/mfamobile/9"},
        PathCase{PVAPIMethods::deleteRecoveryNumber("9"), D + "/mfamobile/9"},
        PathCase{PVAPIMethods::deleteCode("a", "b"), D + "/tpsecret/a?app_name=b"},
        PathCase{PVAPIMethods::closeWebSession("s"), D + "/websessions/s"},
        PathCase{PVAPIMethods::closeMobileAppSession("a", "b"), D + "/keloapps/a/keloappsessions/b"},
        PathCase{PVAPIMethods::closeThirdPartySession("s"), D + "/tpappsessions/s"},
        PathCase{PVAPIMethods::oauthToken(), "/oauth/v2/token"},
        PathCase{PVAPIMethods::userInfo(), "/oauth/user/info"},
        PathCase{PVAPIMethods::resetPassword(), D + "/resetpassword"},
        PathCase{PVAPIMethods::userProfile(), D + "/profile"},
        PathCase{PVAPIMethods::device(), D + "/device"},
        PathCase{PVAPIMethods::backupCodes(), D + "/backupcodes"},
        PathCase{PVAPIMethods::recoveryNumber(), D + "/mfamobile"},
        PathCase{PVAPIMethods::passphrase(), D + "/passphrase"},
        PathCase{PVAPIMethods::syncAuthCodes(), D + "/tpsecret"},
        PathCase{PVAPIMethods::webSessions(), D + "?include=WebSessions,TPAppSessions,KeloAppSessions"},
        PathCase{PVAPIMethods::launcherApps(), "/accounts/mobileapp/details"},
        PathCase{PVAPIMethods::countries(), "/api/public/v1/geodetails?get=countries"},
        PathCase{PVAPIMethods::languages(), "/api/public/v1/geodetails?get=languages"},
        PathCase{PVAPIMethods::timeZones(), "/api/public/v1/geodetails?get=timezones"},
        // A slash or a space goes in unchanged.
        PathCase{PVAPIMethods::logout("a/b c"), D + "/device/a/b c/logout"}));

class GetURLTest : public ServicesFixture {};

TEST_F(GetURLTest, GivenBaseWinsEvenWhenEmpty) {
  // Signs in first, so that there is a current account whose base could wrongly win over the given
  // one.
  signIn("1001");
  EXPECT_EQ(
      keyvant::NSObjectExtension::getURL(PVAPIMethods::oauthToken(), std::string("https://b.kelo.test")),
      "https://b.kelo.test/oauth/v2/token");
  // An empty text counts as a given base and leaves the bare path. Only nullopt starts the lookup.
  EXPECT_EQ(keyvant::NSObjectExtension::getURL(PVAPIMethods::oauthToken(), std::string()), "/oauth/v2/token");
}

TEST_F(GetURLTest, CurrentAccountsBaseBeforeTheConfigurations) {
  keyvant::PVEnvironment::shared().setAccountsBaseURL(kConfiguration, "https://accounts-live.kelo.test");
  // Nobody is signed in yet, so the configuration's base is the one left to use.
  EXPECT_EQ(keyvant::NSObjectExtension::getURL(PVAPIMethods::logout("abc"), std::nullopt),
            "https://accounts-live.kelo.test" + D + "/device/abc/logout");

  signIn("1001");
  auto user = keyvant::PVUserHandler::shared()->getCurrentUser();
  // Differs from the configuration's address set above, so the result shows which of the two was
  // taken.
  user->baseURL = "https://eu.kelo.test";
  user->save();
  EXPECT_EQ(keyvant::NSObjectExtension::getURL(PVAPIMethods::userProfile(), std::nullopt),
            "https://eu.kelo.test" + D + "/profile");

  // Being signed in is not enough: an account without a base of its own falls back to the
  // configuration's address, just as if there were no account.
  user->baseURL.reset();
  user->save();
  EXPECT_EQ(keyvant::NSObjectExtension::getURL(PVAPIMethods::userProfile(), std::nullopt),
            "https://accounts-live.kelo.test" + D + "/profile");
}

}  // namespace
}  // namespace servicestest
