/*
 * Calls disableMode directly, without the card, on a change begun for one account, and checks the
 * request, the reply and what stays untouched. Each test prepares the stored account, starts the
 * call with the shared probe and waits for its completion. The cases are a success, a refusal by
 * the server and an account without a registered device.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/PVMFAPrefAPIHandler.h"
#include "tests/app/services/CompletionProbe.h"
#include "tests/app/support/AppUtility.h"
#include "tests/app/signout/SignOutFixture.h"

namespace signouttest {
namespace {

using keyvant::PVMFAPrefAPIHandler;
using keyvant::ChangesUnderWay;
using ReplyProbe =
    servicestest::CompletionProbe<std::optional<nlohmann::json>, std::optional<platform::Error>, std::string>;

class DisableModeTest : public SignOutFixture {
 protected:
  // Drains the main queue after the first call, so that a second completion already queued there
  // would raise the count above 1.
  void await(const ReplyProbe& probe) {
    ASSERT_TRUE(pumpUntil([&] { return probe.called(); }));
    drainMain();
    EXPECT_EQ(probe.calls(), 1);
    EXPECT_TRUE(probe.onMainThread());
  }

  ReplyProbe probe;
};

// The server's mode goes from 1 to 0 while the stored modePref stays 0, which shows that the
// handler leaves the record to its caller.
TEST_F(DisableModeTest, TurnsMFAOffForTheChangesAccountWithoutTouchingTheRecord) {
  signInAccount("1001", {.mfa = true, .primary = true});
  PVMFAPrefAPIHandler::shared()->disableMode(*apptest::beginChange(ChangesUnderWay::signInMode("1001")), probe.callback());
  await(probe);
  ASSERT_FALSE(probe.value<1>()) << probe.value<1>()->description();
  const auto requests = requestsTo("PUT", kSelf + "/device/dt-1001/modeupdate");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].header("Authorization"), "Kelo-oauthtoken at-1001");
  EXPECT_EQ(requests[0].queryItem("device_token"), "dt-1001");
  EXPECT_EQ(server().deviceState().security("1001").mode, 0);
  EXPECT_EQ(stored("1001")->modePref, 0) << "the caller changes the stored account";
}

// The change belongs to 2002 but its record now carries dt-1001. The call must end in an error,
// with both accounts still at mode 1.
TEST_F(DisableModeTest, TheServerRefusesAnotherAccountsDevice) {
  signInAccount("1001", {.mfa = true, .primary = true});
  signInAccount("2002", {.mfa = true, .primary = true}, false);
  // 2002's record names 1001's registration of this phone.
  editAccount("2002", [](keyvant::PVUser& user) { user.device->deviceToken = "dt-1001"; });
  PVMFAPrefAPIHandler::shared()->disableMode(*apptest::beginChange(ChangesUnderWay::signInMode("2002")), probe.callback());
  await(probe);
  EXPECT_TRUE(probe.value<1>());
  EXPECT_EQ(server().deviceState().security("1001").mode, 1);
  EXPECT_EQ(server().deviceState().security("2002").mode, 1);
}

TEST_F(DisableModeTest, WithoutARegistrationNothingIsSent) {
  signInAccount("1001", {.mfa = true, .primary = true});
  // Without a device there is no token to build the path from. The failure still has to arrive
  // through the completion, once and on the main thread, as await checks.
  editAccount("1001", [](keyvant::PVUser& user) { user.device = nullptr; });
  PVMFAPrefAPIHandler::shared()->disableMode(*apptest::beginChange(ChangesUnderWay::signInMode("1001")), probe.callback());
  await(probe);
  EXPECT_TRUE(probe.value<1>());
  EXPECT_TRUE(requestsTo(kSelf + "/device/dt-1001/modeupdate").empty());
}

}  // namespace
}  // namespace signouttest
