#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVUtil.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "localkelo/accounts/PhoneElsewhereEndpoint.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace hometest {
namespace {

// The home demo on a phone the app was never started on, against the sample accounts server, with
// the analytics SDK asking each account's consent at its first log-in.
class HomeDemoTest : public shelltest::DemoScriptTest {
 protected:
  HomeDemoTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK();
  }

  std::size_t photoRequests() {
    std::size_t count = 0;
    for (const auto& request : kelo.accounts().requests()) count += request.path == "/api/v1/user/self/photo";
    return count;
  }
  // The launch syncs between the QR approval's answer and the profile form's first list.
  std::size_t launchSyncsAfterApprovalBeforeProfile() {
    std::size_t count = 0;
    bool approved = false;
    for (const auto& request : kelo.accounts().requests()) {
      if (request.path.ends_with("/pushstatus")) approved = true;
      if (request.path.ends_with("/geodetails")) break;
      count += approved && request.path.ends_with("/launchsync");
    }
    return count;
  }
  // Asha's code at `unixSeconds` from the secret the server keeps for her on this phone, as the
  // sheet makes it.
  std::string codeAt(std::int64_t unixSeconds) {
    const auto registration =
        server().devices().findOnPhone("1001", keyvant::PVUtil::shared()->deviceToken().value_or(""));
    const auto now = clock->nowMilliseconds();
    clock->setMilliseconds(unixSeconds * 1000);
    auto code = keyvant::AuthenticatorDataHandler::shared()
                    ->getTOTPCode(registration ? registration->totpSecret : "")
                    .value_or("");
    clock->setMilliseconds(now);
    return code;
  }
};

TEST_F(HomeDemoTest, HomeShowsTheCardStripAndCodeApprovesAScannedSignInSwitchesAndSavesTheProfile) {
  const std::int64_t start = clock->nowMilliseconds() / 1000;
  ASSERT_NE(start % 30, 0) << "the clock's next half minute lies ahead";
  const auto run = runScript("demo-home.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  // Each account's first home asked its consent; the answers went to the analytics server.
  EXPECT_NE(between(run.output, "tap \"Sign in\"", "tap \"Share with my identity\"").find("Help us improve"),
            std::string::npos);
  EXPECT_NE(between(run.output, "tap Add", "tap \"Share anonymously\"").find("Help us improve"),
            std::string::npos);
  ASSERT_TRUE(pumpUntil([&] {
    std::map<std::string, std::optional<bool>> opted;
    for (const auto& user : kelo.analyticsService().users()) opted[user.mam] = user.optStatus;
    return opted["asha@kelo.test"] == true && opted["ravi@kelo.test"] == false;
  }));

  const auto home = between(run.output, "tap OK", "clock next 30");
  EXPECT_NE(home.find("Label \"Asha Rao\""), std::string::npos) << home;
  EXPECT_NE(home.find("Button \"Scan\""), std::string::npos) << home;
  for (const auto* row : {"\"Devices\"", "\"Active sessions\"", "\"Backup codes\""}) {
    EXPECT_NE(home.find(row), std::string::npos) << row;
  }
  // Each account's photo came down once and is kept; later draws ask for nothing.
  EXPECT_EQ(photoRequests(), 2u);
  const auto ravi = keyvant::PVUserHandler::shared()->getUser("1002");
  ASSERT_TRUE(ravi && ravi->photoData);
  EXPECT_EQ(*ravi->photoData, server().accounts().photo("1002"));

  // The sheet refills at the half minute with the phone's secret's next code, then copies it.
  const std::int64_t refill = (start / 30 + 2) * 30;
  const auto before = codeAt(refill - 1);
  const auto after = codeAt(refill);
  ASSERT_NE(before, after);
  const auto lastSecond = between(run.output, "clock +29", "clock +1");
  EXPECT_NE(lastSecond.find("Ring \"1 of 30 s left\""), std::string::npos) << lastSecond;
  EXPECT_NE(lastSecond.find(before.substr(0, 3) + " " + before.substr(3)), std::string::npos) << lastSecond;
  const auto refilled = between(run.output, "clock +1", "tap buttonTOTP");
  EXPECT_NE(refilled.find("Ring \"30 of 30 s left\""), std::string::npos) << refilled;
  EXPECT_NE(refilled.find(after.substr(0, 3) + " " + after.substr(3)), std::string::npos) << refilled;
  EXPECT_NE(between(run.output, "tap buttonTOTP", "tap Close").find("Code copied"), std::string::npos);

  // The text the sign-in page showed, scanned from home's Scan button, approved the sign-in once.
  const auto approved = server().attempts().find("demo-home-qr");
  ASSERT_TRUE(approved);
  EXPECT_EQ(approved->status, 1);
  EXPECT_EQ(approved->modePref, 1);
  EXPECT_NE(between(run.output, "scan code=demo-home-qr", "tap viewMultiAccount").find("Success!"),
            std::string::npos)
      << run.output;

  // The strip's drawer shows both accounts; Ravi's tick switches and home redraws on his card.
  const auto drawer = between(run.output, "tap viewMultiAccount", "tap buttonTick in");
  EXPECT_NE(drawer.find("Label \"Asha Rao\""), std::string::npos) << drawer;
  EXPECT_NE(drawer.find("Label \"Ravi Kumar\""), std::string::npos) << drawer;
  const auto switched = between(run.output, "tap buttonTick in", "pull-to-refresh");
  ASSERT_NE(switched.rfind("> wait"), std::string::npos) << switched;
  const auto redrawn = switched.substr(switched.rfind("> wait"));
  EXPECT_NE(redrawn.find("Label \"Ravi Kumar\""), std::string::npos) << redrawn;
  EXPECT_NE(redrawn.find("Label \"Passwordless\""), std::string::npos) << redrawn;
  EXPECT_EQ(redrawn.find("Button \"Scan\""), std::string::npos)
      << "his secondary card has no Scan: " << redrawn;
  const auto current = keyvant::PVUserHandler::shared()->getCurrentUser();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->kuid, "1002");
  EXPECT_TRUE(current->isPasswordless);
  EXPECT_FALSE(current->isPrimary());
  EXPECT_EQ(current->primaryDeviceName, localkelo::PhoneElsewhereEndpoint::kDeviceName);
  // His primary device is the phone elsewhere, which the server still holds so.
  const auto devices = server().devices().devicesOf("1002");
  ASSERT_EQ(devices.size(), 2u);
  for (const auto& device : devices) {
    EXPECT_EQ(device.isPrimary, device.description.deviceName == localkelo::PhoneElsewhereEndpoint::kDeviceName);
  }

  // Pulled down, home synced his account and ended the indicator, still on his card.
  const auto refreshed = between(run.output, "pull-to-refresh", "tap Settings");
  EXPECT_NE(refreshed.find("Label \"Ravi Kumar\""), std::string::npos) << refreshed;
  EXPECT_EQ(refreshed.find("RefreshControl"), std::string::npos) << refreshed;
  EXPECT_EQ(launchSyncsAfterApprovalBeforeProfile(), 2u) << "one after the switch, one for the pull";

  // His profile form, from the settings tab, saved the nick name and the country at the server.
  const auto profile = server().accounts().profile("1002");
  ASSERT_TRUE(profile);
  EXPECT_TRUE(profile->displayName.ends_with(" the second")) << profile->displayName;
  EXPECT_EQ(profile->country, "DE");
}

}  // namespace
}  // namespace hometest
